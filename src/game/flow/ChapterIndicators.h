#pragma once
// The row of chapter labels under the carousel: one indicator per chapter, each with two
// 3D texts (child 0 shown while it is not selected, child 1 while it is). The selected one
// grows to selectedScale in the normal button colour and the row slides so that it sits
// where the row was laid out; the others shrink to normalScale in the disabled colour.
//
// The row keeps to the window: on a narrow one it shrinks until all its chips fit the
// width, and it slides no further than keeps its first and last chip inside, so the
// selected chip sits off the middle where centring it would push others off screen.

#include "engine/core/Behaviour.h"
#include "engine/core/Curve.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"

#include <glm/glm.hpp>
#include <utility>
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
    // Half a chip's width, and the room kept free at the window's edges, in the row's units.
    float chipHalfWidth = 0.5f;
    float edgeMargin = 0.3f;

    // Without animation the row jumps to the chapter; with it the row eases there.
    void SetChapter(int chapterNumber, bool animated);
    void FocusChapterIndicator();
    // Fits the row into `halfRoom` on either side of where it was laid out: shrinks it if
    // it is wider than that, and keeps every chip inside while it slides. Called when the
    // window changes shape; until then the row has unlimited room.
    void FitTo(float halfRoom);
    float FitScale() const { return fitScale_; }

protected:
    void Awake() override;
    // Follows the window's shape, read from the camera and the view anchor above the row.
    void LateUpdate() override;

private:
    engine::Routine TransitionToChapter();
    // Where the row sits with `selected` in the place the row was laid out at.
    glm::vec3 RowPositionFor(int selected) const;
    bool Valid(int index) const;
    // The first and the last chip's place along the row, in the row's own units.
    std::pair<float, float> Span() const;

    float fitScale_ = 1.0f;
    float halfRoom_ = -1.0f; // below 0: unlimited
    float fittedForWidth_ = -1.0f;
};

} // namespace rivulet::game
