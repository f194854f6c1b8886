#pragma once
// An overlay button that presses like the 3D ones: on a press it shrinks to pressedScale
// and its pressed overlay (the image of its first child) lights up over the tuning
// record's buttonsCurve; on release or when the pointer slides off it comes back.
//
// Sits beside the engine's UiButton, whose interactable flag gates everything: a button
// that is not interactable ignores the pointer and runs no transition. The UiButton's own
// colour tint should be off (Transition::None), since this component owns the look.

#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"

#include <glm/glm.hpp>

namespace rivulet::engine {
class RectTransform;
class UiButton;
class UiImage;
} // namespace rivulet::engine

namespace rivulet::game {

class ButtonUI : public engine::Behaviour {
public:
    engine::Ref<engine::RectTransform> rectTransform;
    engine::RoutineHandle animation;
    // The pointer went down here and has neither left nor been released.
    bool hold = false;
    // Taken when the button starts: its local scale, its own image and colour, the image
    // of its first child (the pressed overlay), and the UiButton beside it.
    glm::vec3 stockSize{1.0f};
    engine::Ref<engine::UiImage> normal;
    engine::Ref<engine::UiImage> pressed;
    glm::vec4 normalStockColor{1.0f};
    engine::Ref<engine::UiButton> button;

    void OnPointerDown(const engine::PointerEventData& data) override;
    void OnPointerUp(const engine::PointerEventData& data) override;
    void OnPointerEnter(const engine::PointerEventData& data) override;
    void OnPointerExit(const engine::PointerEventData& data) override;
    // The release half, from wherever the press stood.
    void StartOutAnimation();

protected:
    void Start() override;

private:
    bool IsInteractable() const;
    engine::Routine Transition(bool press);
};

} // namespace rivulet::game
