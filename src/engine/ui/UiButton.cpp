/*
 * Pointer events set the pressed and hovered flags, and LateUpdate turns them into a tint on the
 * target graphic. Interactability is asked anew at each use rather than stored.
 */
#include "engine/ui/UiButton.h"

#include "engine/core/GameObject.h"
#include "engine/ui/CanvasGroup.h"

namespace rivulet::engine {

bool UiButton::IsInteractable() const {
    return interactable && IsActiveAndEnabled() && CanvasGroup::AllowsInteraction(*gameObject);
}

void UiButton::Awake() {
    // A graphic assigned before Awake is kept.
    if (!targetGraphic) targetGraphic = GetComponent<Graphic>();
}

void UiButton::OnPointerDown(const PointerEventData&) {
    if (IsInteractable()) pressed_ = true;
}

void UiButton::OnPointerUp(const PointerEventData&) {
    pressed_ = false;
}

void UiButton::OnPointerClick(const PointerEventData&) {
    if (IsInteractable()) onClick.Raise();
}

void UiButton::OnPointerEnter(const PointerEventData&) {
    if (IsInteractable()) hovered_ = true;
}

void UiButton::OnPointerExit(const PointerEventData&) {
    hovered_ = false;
}

void UiButton::OnDisable() {
    pressed_ = false;
    hovered_ = false;
    // LateUpdate does not tint a disabled button, so white, the neutral factor, gives the graphic
    // its own colour back.
    if (Graphic* graphic = targetGraphic.get(); graphic && transition == Transition::ColorTint)
        graphic->SetTint(glm::vec4(1.0f));
}

void UiButton::LateUpdate() {
    // A canvas group can block the button without OnDisable running, so the flags are also dropped
    // here.
    if (!IsInteractable()) pressed_ = hovered_ = false;
    if (Graphic* graphic = targetGraphic.get(); graphic && transition == Transition::ColorTint)
        graphic->SetTint(StateColor());
}

glm::vec4 UiButton::StateColor() const {
    // The order matters: disabled wins over pressed, and pressed over hovered.
    if (!IsInteractable()) return disabledColor;
    if (pressed_) return pressedColor;
    if (hovered_) return highlightedColor;
    return normalColor;
}

} // namespace rivulet::engine
