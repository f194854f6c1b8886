/*
 * Offers undo and redo through the button and the keys, both ending in the same handlers. Update
 * asks the session and the water network afresh each frame instead of listening for changes, and
 * the two button helpers act only when the state differs.
 */
#include "game/hud/UndoControl.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/input/InputSystem.h"
#include "engine/input/Keys.h"
#include "engine/ui/UiButton.h"
#include "engine/ui/UiImage.h"
#include "game/rules/GameManager.h"
#include "game/water/ConnectionManager.h"

namespace rivulet::game {

bool UndoControl::PlayRuns() {
    const GameManager* session = GameManager::Instance();
    // A true result also promises a ConnectionManager, which the callers use without a check of
    // their own.
    return session && session->gameRunning() && ConnectionManager::Instance();
}

bool UndoControl::CanUndo() {
    return PlayRuns() && ConnectionManager::Instance()->HasTurnToTakeBack();
}

bool UndoControl::UndoKeyPressed() {
    const engine::InputSystem* input = engine::InputSystem::Current();
    return input && (input->WasPressedThisFrame({'u'}) || input->WasPressedThisFrame({'z', true}) ||
                     input->WasPressedThisFrame({engine::Keys::Backspace}));
}

bool UndoControl::RedoKeyPressed() {
    const engine::InputSystem* input = engine::InputSystem::Current();
    return input &&
           (input->WasPressedThisFrame({'y', true}) || input->WasPressedThisFrame({'z', true, true}));
}

void UndoControl::OnRedo() {
    if (PlayRuns()) ConnectionManager::Instance()->Redo();
}

void UndoControl::OnUndo() {
    // Keys get here without passing the dimmed button, so the check is made again.
    if (!CanUndo()) return;
    ConnectionManager::Instance()->Undo();
}

void UndoControl::Start() {
    if (!button) return;
    // Remembers which button was subscribed, so OnDestroy releases that one even if the public
    // field has since been changed.
    subscribed_ = button;
    button->onClick.Subscribe(this, &UndoControl::OnUndo);
}

void UndoControl::Update() {
    const bool shown = PlayRuns();
    ShowButton(shown);
    if (shown) EnableButton(CanUndo());
    if (UndoKeyPressed()) OnUndo();
    if (RedoKeyPressed()) OnRedo();
}

void UndoControl::OnDestroy() {
    if (subscribed_) subscribed_->onClick.Unsubscribe(this, &UndoControl::OnUndo);
}

void UndoControl::ShowButton(bool shown) {
    if (button && button->gameObject->ActiveSelf() != shown) button->gameObject->SetActive(shown);
}

void UndoControl::EnableButton(bool enabled) {
    if (!button || button->interactable == enabled) return;
    button->interactable = enabled;
    if (auto* picture = button->GetComponent<engine::UiImage>()) {
        picture->color.w = enabled ? 1.0f : kDimmedAlpha;
        // Reached only when the button switches between bright and dimmed, not on every frame.
        gameObject->GetWorld().MarkVisualChange();
    }
}

} // namespace rivulet::game
