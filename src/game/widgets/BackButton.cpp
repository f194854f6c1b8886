/*
 * Fades the back button in once the camera's animation time has passed, out when the game is won
 * or lost, and in again on a restart. Show and Hide share one animation handle, and the button
 * becomes interactable only after a fade-in has finished.
 */
#include "game/widgets/BackButton.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/UiButton.h"
#include "game/core/Style.h"
#include "game/rules/GameManager.h"

#include <algorithm>

namespace rivulet::game {

void BackButton::Awake() {
    if (!canvasRenderer) canvasRenderer = GetComponent<engine::CanvasGroup>();
    if (!canvasRenderer) canvasRenderer = gameObject->AddComponent<engine::CanvasGroup>();
    if (!button) button = GetComponent<engine::UiButton>();
}

void BackButton::Start() {
    if (GameManager* session = GameManager::Instance()) {
        session->RestartEvent.Subscribe(this, &BackButton::Show);
        session->GameWinEvent.Subscribe(this, &BackButton::Hide);
        session->GameLoseEvent.Subscribe(this, &BackButton::Hide);
        subscribed_ = true;
    }
    // Hidden at once, so the button does not show during the wait.
    SetAlpha(0.0f);
    SetInteractable(false);
    StartRoutine(ShowAfterCameraMove());
}

void BackButton::OnDestroy() {
    // Undoes only what Start did: without a session at that time nothing was subscribed.
    if (!subscribed_) return;
    if (GameManager* session = GameManager::Instance()) {
        session->RestartEvent.Unsubscribe(this, &BackButton::Show);
        session->GameWinEvent.Unsubscribe(this, &BackButton::Hide);
        session->GameLoseEvent.Unsubscribe(this, &BackButton::Hide);
    }
}

void BackButton::Show() {
    ReplaceRoutine(animation, Fade(true));
}

void BackButton::Hide() {
    ReplaceRoutine(animation, Fade(false));
}

engine::Routine BackButton::ShowAfterCameraMove() {
    co_await engine::Seconds{Style::Instance()->style.cameraAnimDuration};
    Show();
}

engine::Routine BackButton::Fade(bool show) {
    SetInteractable(false);
    const float duration = Style::Instance()->style.cameraAnimDuration;
    for (float progress = 0.0f; progress < duration;) {
        progress += engine::Time::SmoothDeltaTime();
        // With a duration of 2 s and 0.5 s elapsed, a show stands at 0.25 and a hide at 0.75.
        const float shown = std::clamp(progress / duration, 0.0f, 1.0f);
        SetAlpha(show ? shown : 1.0f - shown);
        co_await engine::NextFrame{};
    }
    // Sets the exact end value, also when the duration is zero and the loop never runs.
    SetAlpha(show ? 1.0f : 0.0f);
    SetInteractable(show);
}

void BackButton::SetAlpha(float alpha) {
    if (canvasRenderer) canvasRenderer->alpha = alpha;
}

void BackButton::SetInteractable(bool interactable) {
    if (button) button->interactable = interactable;
}

} // namespace rivulet::game
