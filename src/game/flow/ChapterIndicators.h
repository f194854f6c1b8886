#pragma once
// The row of chapter labels under the carousel: one indicator per chapter, each with two
// 3D texts (child 0 shown while it is not selected, child 1 while it is). The selected one
// grows to selectedScale in the normal button colour and the row slides so that it sits
// where the row was laid out; the others shrink to normalScale in the disabled colour.

#include "engine/core/Behaviour.h"
#include "engine/core/Curve.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"

#include <glm/glm.hpp>
#include <vector>

namespace rivulet::engine {
class TextMesh;
class Transform;
} // namespace rivulet::engine

namespace rivulet::game {

class ChapterIndicators : public engine::Behaviour {
public:
    engine::Curve easeCurve = engine::Curve::EaseInOut(0.0f, 0.0f, 1.0f, 1.0f);
    // Transition progress per second.
    float scrollSpeed = 1.0f;
    int chapter = 0;
    engine::RoutineHandle transition;
    // Taken when the row is created.
    glm::vec3 originalPos{0.0f};
    glm::vec4 colorNormal{1.0f};
    glm::vec4 colorSelected{1.0f};
    // One per chapter, set by the builder; their texts are collected when the row is created.
    std::vector<engine::Transform*> indicators;
    std::vector<engine::Ref<engine::TextMesh>> indicatorsNormalState;
    std::vector<engine::Ref<engine::TextMesh>> indicatorsSelectedState;
    glm::vec3 normalScale{0.58f, 0.58f, 0.58f};
    glm::vec3 selectedScale{1.0f, 1.0f, 1.0f};

    // Without animation the row jumps to the chapter; with it the row eases there.
    void SetChapter(int chapterNumber, bool animated);
    void FocusChapterIndicator();

protected:
    void Awake() override;

private:
    engine::Routine TransitionToChapter();
    // Where the row sits with `selected` in the place the row was laid out at.
    glm::vec3 RowPositionFor(int selected) const;
    bool Valid(int index) const;
};

} // namespace rivulet::game
