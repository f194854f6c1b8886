/*
 * Plays the press and release look of an overlay button while the UiButton beside it accepts
 * input. An accepted press sets hold, and the first release or exit clears it, so the way back
 * starts once per press. One curve value then drives the alpha of both images and the scale
 * together.
 */
#include "game/widgets/ButtonUI.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiButton.h"
#include "engine/ui/UiImage.h"
#include "game/core/Style.h"
#include "game/widgets/UserActivity.h"

#include <algorithm>

namespace rivulet::game {

void ButtonUI::Start() {
    rectTransform = GetComponent<engine::RectTransform>();
    stockSize = transform->LocalScale();
    button = GetComponent<engine::UiButton>();
    normal = GetComponent<engine::UiImage>();
    if (transform->ChildCount() > 0)
        pressed = transform->GetChild(0)->gameObject->GetComponent<engine::UiImage>();
    if (normal) normalStockColor = normal->color;
}

bool ButtonUI::IsInteractable() const {
    return button && button->IsInteractable();
}

void ButtonUI::OnPointerDown(const engine::PointerEventData&) {
    if (!IsInteractable()) return;
    UserActivity::Report();
    hold = true;
    if (pressed) pressed->SetEnabled(true);
    ReplaceRoutine(animation, Transition(true));
}

void ButtonUI::OnPointerUp(const engine::PointerEventData&) {
    if (hold) StartOutAnimation();
    hold = false;
}

void ButtonUI::OnPointerEnter(const engine::PointerEventData&) {}

void ButtonUI::OnPointerExit(const engine::PointerEventData&) {
    // Clearing hold here makes the later pointer-up do nothing, so the release half isn't played
    // twice.
    if (hold) StartOutAnimation();
    hold = false;
}

void ButtonUI::StartOutAnimation() {
    ReplaceRoutine(animation, Transition(false));
}

engine::Routine ButtonUI::Transition(bool press) {
    if (!IsInteractable()) co_return;
    const StyleAsset& style = Style::Instance()->style;
    const engine::Curve curve = style.buttonsCurve;
    const float duration = style.buttonsAnimDuration;
    const float pressedAlpha = style.buttonPressed.w;
    const glm::vec3 shrunk = stockSize * style.pressedScale;
    const float end = press ? 1.0f : 2.0f;

    for (float time = press ? 0.0f : 1.0f;;) {
        time = duration > 0.0f ? time + engine::Time::SmoothDeltaTime() / duration : end;
        // The clamp stops a curve that overshoots from stretching the button past its stock size
        // or giving a negative alpha.
        const float a = std::clamp(curve.Evaluate(std::min(time, end)), 0.0f, 1.0f);
        if (normal) normal->color.w = normalStockColor.w * a;
        if (pressed) pressed->color.w = pressedAlpha * (1.0f - a);
        // With pressedScale 0.9 and a at 0.5 the button stands at 0.95 of its stock size.
        transform->SetLocalScale(glm::mix(shrunk, stockSize, a));
        if (time >= end) break;
        co_await engine::NextFrame{};
    }
    if (!press && pressed) pressed->SetEnabled(false);
}

} // namespace rivulet::game
