#pragma once
// A button on the overlay: raises onClick when a press on it is released over it.
//
// The button receives the pointer events of its object and of every element below it
// (see CanvasRaycaster), so its image, pressed overlay and label all count as the
// button. While it is not interactable (its own flag, or a canvas group above it that
// is not) it ignores the pointer entirely: no pressed or hovered state, no click. It
// still catches the pointer, so what lies behind it is not pressed either.
//
// Look: with the colour-tint transition the target graphic (the object's own graphic
// unless set) is tinted by the state every frame: normal, highlighted (hovered),
// pressed or disabled.

#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "engine/ui/Graphic.h"

#include <glm/glm.hpp>

namespace rivulet::engine {

class UiButton : public Behaviour {
public:
    enum class Transition { None, ColorTint };

    bool interactable = true;
    Transition transition = Transition::ColorTint;
    Ref<Graphic> targetGraphic;
    glm::vec4 normalColor{1.0f};
    glm::vec4 highlightedColor{0.96f, 0.96f, 0.96f, 1.0f};
    glm::vec4 pressedColor{0.78f, 0.78f, 0.78f, 1.0f};
    glm::vec4 disabledColor{0.78f, 0.78f, 0.78f, 0.5f};

    // Raised on a completed click while interactable.
    Event<> onClick;

    // The flag and every canvas group above allow it, and the button is active and enabled.
    bool IsInteractable() const;
    // Pressed: a press began on the button and has not been released or cancelled.
    bool IsPressed() const { return pressed_; }
    bool IsHovered() const { return hovered_; }

    void OnPointerDown(const PointerEventData&) override;
    void OnPointerUp(const PointerEventData&) override;
    void OnPointerClick(const PointerEventData&) override;
    void OnPointerEnter(const PointerEventData&) override;
    void OnPointerExit(const PointerEventData&) override;

protected:
    void Awake() override;
    void OnDisable() override;
    void LateUpdate() override;

private:
    glm::vec4 StateColor() const;

    bool pressed_ = false;
    bool hovered_ = false;
};

} // namespace rivulet::engine
