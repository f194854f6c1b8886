/*
 * Shows one message at a time by running a single routine that sets the text, holds it, then fades
 * it out. Callers go through the static Show, which finds the registered instance, and ShowMessage
 * replaces the running routine so that two fades cannot compete over the same alpha.
 */
#include "game/flow/PlayerNotice.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/UiText.h"
#include "game/core/ManagerInstance.h"

#include <algorithm>

namespace rivulet::game {
namespace {

ManagerInstance<PlayerNotice> instance;

} // namespace

PlayerNotice* PlayerNotice::Instance() {
    return instance.get();
}

void PlayerNotice::Show(const std::string& message) {
    if (PlayerNotice* notice = instance.get()) {
        notice->ShowMessage(message);
        return;
    }
    engine::Log::Info("Notice for the player: " + message);
}

void PlayerNotice::Awake() {
    instance.HoldIfFree(this);
    if (!group) group = GetComponent<engine::CanvasGroup>();
    if (!text) text = GetComponentInChildren<engine::UiText>(true);
    SetAlpha(0.0f);
}

void PlayerNotice::OnDestroy() {
    instance.Release(this);
}

void PlayerNotice::ShowMessage(const std::string& message) {
    ReplaceRoutine(showing_, ShowFor(message));
}

// A message still counts as shown while it fades. The alpha is read from where SetAlpha writes it:
// the group if there is one, else the text's colour.
std::string PlayerNotice::Shown() const {
    const engine::UiText* shown = text.get();
    const engine::CanvasGroup* panel = group.get();
    const float alpha = panel ? panel->alpha : shown ? shown->color.w : 0.0f;
    return shown && alpha > 0.0f ? shown->text : std::string();
}

// The message is taken by value so that the routine owns its text, whatever becomes of the
// caller's string.
engine::Routine PlayerNotice::ShowFor(std::string message) {
    if (engine::UiText* shown = text.get()) shown->text = std::move(message);
    SetAlpha(1.0f);
    co_await engine::Seconds{kShowSeconds};
    for (float elapsed = 0.0f; elapsed < kFadeSeconds; elapsed += engine::Time::DeltaTime()) {
        // Halfway, at 0.25 of 0.5 seconds, the alpha is 0.5. The loop ends before the value
        // reaches 0, so the last SetAlpha finishes the fade.
        SetAlpha(1.0f - elapsed / kFadeSeconds);
        co_await engine::NextFrame{};
    }
    SetAlpha(0.0f);
}

void PlayerNotice::SetAlpha(float alpha) {
    const float clamped = std::clamp(alpha, 0.0f, 1.0f);
    if (engine::CanvasGroup* panel = group.get())
        panel->alpha = clamped;
    else if (engine::UiText* shown = text.get())
        shown->color.w = clamped;
    gameObject->GetWorld().MarkVisualChange();
}

} // namespace rivulet::game
