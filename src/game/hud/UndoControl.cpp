#include "game/hud/UndoControl.h"

#include "engine/core/GameObject.h"
#include "engine/input/InputSystem.h"
#include "engine/ui/UiButton.h"
#include "game/rules/GameManager.h"
#include "game/water/ConnectionManager.h"

namespace rivulet::game {

bool UndoControl::CanUndo() {
    const GameManager* session = GameManager::Instance();
    return session && session->gameRunning() && ConnectionManager::Instance();
}

bool UndoControl::UndoKeyPressed() {
    const engine::InputSystem* input = engine::InputSystem::Current();
    return input && (input->WasPressedThisFrame({'z', true}) || input->WasPressedThisFrame({'\b', false}));
}

void UndoControl::OnUndo() {
    if (!CanUndo()) return;
    ConnectionManager::Instance()->Undo();
}

void UndoControl::Start() {
    if (!button) return;
    subscribed_ = button;
    button->onClick.Subscribe(this, &UndoControl::OnUndo);
}

void UndoControl::Update() {
    ShowButton(CanUndo());
    if (UndoKeyPressed()) OnUndo();
}

void UndoControl::OnDestroy() {
    if (subscribed_) subscribed_->onClick.Unsubscribe(this, &UndoControl::OnUndo);
}

void UndoControl::ShowButton(bool shown) {
    if (button && button->gameObject->ActiveSelf() != shown) button->gameObject->SetActive(shown);
}

} // namespace rivulet::game
