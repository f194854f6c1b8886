#pragma once
// The base of the level scenery's scripts: they hear of the level's win, restart and loss
// from the session controller and never influence play.
//
// The three handlers are subscribed to GameManager's GameWinEvent, RestartEvent and
// GameLoseEvent when the script starts (and again whenever it is enabled after that), and
// removed when it is disabled. Without a session controller nothing is subscribed.

#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"

namespace rivulet::game {

class GameManager;

class LevelOutcomeListener : public engine::Behaviour {
public:
    virtual void OnLevelPassed() {}
    virtual void OnLevelRestart() {}
    virtual void OnLevelLoose() {}

    bool IsListening() const { return static_cast<bool>(session_); }

protected:
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    void Subscribe();
    void Unsubscribe();
    void Passed() { OnLevelPassed(); }
    void Restarted() { OnLevelRestart(); }
    void Lost() { OnLevelLoose(); }

    engine::Ref<GameManager> session_;
    bool started_ = false;
};

} // namespace rivulet::game
