#pragma once
// A sprite or a 3D text that rises into view and floats away: the pieces of a chapter
// that AnimUtils brings in one after another.
//
// A show lifts the object from half a unit below its resting height to its resting
// height while it fades in to its resting alpha (showCurve); a hide lifts it half a unit
// above and fades it out (hideCurve), then switches its renderers off. Each takes 0.8 s.
// Shows and hides are not tracked: a later call runs beside an earlier one.

#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"

#include <glm/glm.hpp>

namespace rivulet::engine {
class SpriteRenderer;
class TextMesh;
} // namespace rivulet::engine

namespace rivulet::game {

class AnimatableObject : public engine::Behaviour {
public:
    // Whichever of the two the object has (a sprite wins when it has both).
    engine::Ref<engine::SpriteRenderer> spriteRenderer;
    engine::Ref<engine::TextMesh> textMesh;
    // The alpha it is shown with, and where it rests (world position), taken at creation.
    float originalAlpha = 1.0f;
    glm::vec3 originalPos{0.0f};

    static constexpr float kDuration = 0.8f;
    static constexpr float kRise = 0.5f;

    // Both do nothing while the object is inactive in the scene.
    void Show();
    void Hide();
    // Makes a sprite invisible before its turn in a group show comes.
    void InitBeforeShow();

protected:
    void Awake() override;

private:
    engine::Routine Transition(bool show);
    glm::vec4 CurrentColor() const;
    void SetColor(glm::vec4 color);
    void SetRenderersEnabled(bool enabled);
};

} // namespace rivulet::game
