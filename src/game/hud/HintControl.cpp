/*
 * Refreshes the hint button and its badge every frame, and sends both the button's click and the H
 * key through OnHint. That method checks CanHint itself, so a key press outside play does nothing.
 */
#include "game/hud/HintControl.h"

#include "engine/core/GameObject.h"
#include "engine/input/InputSystem.h"
#include "engine/ui/UiButton.h"
#include "engine/ui/UiText.h"
#include "game/lookups/Lookups.h"
#include "game/rules/GameManager.h"
#include "game/rules/GameModeManager.h"
#include "game/tutorial/TutorialManager.h"

namespace rivulet::game {

bool HintControl::CanHint() {
    const GameManager* session = Session();
    return session && session->gameRunning() && TutorialManager::Instance();
}

bool HintControl::HintKeyPressed() {
    const engine::InputSystem* input = engine::InputSystem::Current();
    return input && input->WasPressedThisFrame({'h', false});
}

void HintControl::OnHint() {
    // CanHint has already established that the tutorial manager exists, so its instance is used
    // here without another check.
    if (CanHint()) TutorialManager::Instance()->ShowHint();
}

void HintControl::Start() {
    if (!button) return;
    // Remembered separately because `button` is public and may be reassigned; OnDestroy must
    // unsubscribe from the button that was subscribed to.
    subscribed_ = button;
    button->onClick.Subscribe(this, &HintControl::OnHint);
}

void HintControl::Update() {
    ShowButton(CanHint());
    if (HintKeyPressed()) OnHint();
    const TutorialManager* tutorial = TutorialManager::Instance();
    ShowCount(tutorial ? tutorial->HintsShown() : 0);
}

void HintControl::OnDestroy() {
    if (subscribed_) subscribed_->onClick.Unsubscribe(this, &HintControl::OnHint);
}

void HintControl::ShowButton(bool shown) {
    if (button && button->gameObject->ActiveSelf() != shown) button->gameObject->SetActive(shown);
}

void HintControl::ShowCount(int hints) {
    const GameModeManager* rules = CurrentRules();
    const bool counted = rules && rules->GameMode == GameModesEnum::LimitedSteps;
    // Three hints read 3 with a budget of turns, but 0 in other modes, which hides the badge.
    const int shown = counted ? hints : 0;
    // `shownCount_` starts at -1, so the first call gets past this test even for 0 and sets the
    // badge's initial state.
    if (shown == shownCount_) return;
    shownCount_ = shown;
    if (badge) badge->SetActive(shown > 0);
    if (badgeText) badgeText->text = std::to_string(shown);
}

} // namespace rivulet::game
