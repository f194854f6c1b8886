/*
 * Connects scenery to the GameManager's win, restart and loss events while it is enabled. session_
 * remembers the manager subscribed to and also marks that a subscription exists.
 */
#include "game/scenery/LevelOutcomeListener.h"

#include "game/rules/GameManager.h"

namespace rivulet::game {

void LevelOutcomeListener::Start() {
    // A derived class that overrides Start must call this one, or neither Start nor a later
    // OnEnable subscribes.
    started_ = true;
    Subscribe();
}

void LevelOutcomeListener::OnEnable() {
    if (started_) Subscribe();
}

void LevelOutcomeListener::OnDisable() {
    Unsubscribe();
}

void LevelOutcomeListener::Subscribe() {
    GameManager* session = GameManager::Instance();
    // A set session_ means already subscribed; subscribing again could deliver each outcome twice.
    if (!session || session_) return;
    session->GameWinEvent.Subscribe(this, &LevelOutcomeListener::Passed);
    session->RestartEvent.Subscribe(this, &LevelOutcomeListener::Restarted);
    session->GameLoseEvent.Subscribe(this, &LevelOutcomeListener::Lost);
    session_ = session;
}

void LevelOutcomeListener::Unsubscribe() {
    if (GameManager* session = session_.get()) {
        session->GameWinEvent.Unsubscribe(this, &LevelOutcomeListener::Passed);
        session->RestartEvent.Unsubscribe(this, &LevelOutcomeListener::Restarted);
        session->GameLoseEvent.Unsubscribe(this, &LevelOutcomeListener::Lost);
    }
    session_ = nullptr;
}

} // namespace rivulet::game
