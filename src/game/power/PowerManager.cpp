#include "game/power/PowerManager.h"

#include "engine/app/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "game/widgets/UserActivity.h"

namespace rivulet::game {
void PowerManager::Start() {
    // The countdown starts with the game too, so a game nobody touches comes to rest.
    Action();
}

void PowerManager::OnEnable() {
    pointer_ = engine::Input::MousePosition();
    UserActivity::Reported().Subscribe(this, &PowerManager::OnUserActivity);
    gameObject->GetWorld().scenes.Loaded.Subscribe(this, &PowerManager::OnSceneLoaded);
    engine::Application::FocusChanged().Subscribe(this, &PowerManager::OnFocusChanged);
}

void PowerManager::OnDisable() {
    UserActivity::Reported().Unsubscribe(this, &PowerManager::OnUserActivity);
    gameObject->GetWorld().scenes.Loaded.Unsubscribe(this, &PowerManager::OnSceneLoaded);
    engine::Application::FocusChanged().Unsubscribe(this, &PowerManager::OnFocusChanged);
}

void PowerManager::Update() {
    // Keys and the pointer count too: a keyboard player, or one whose pointer hovers over a
    // button, must not be answered at the idle rate.
    if (UserActivity::InputThisFrame(pointer_)) Action();
}

// ---- the targets ----

void PowerManager::Action() {
    SetFPS(kActiveFrameRate);
    ReplaceRoutine(countdown_, IdleCountdown());
}

void PowerManager::PermanentAction() {
    SetFPS(kActiveFrameRate);
    StopRoutine(countdown_);
    delayBeforeIdle = 0.0f;
}

void PowerManager::Idle() {
    SetFPS(kIdleFrameRate);
}

void PowerManager::DeepIdle() {
    SetFPS(kDeepIdleFrameRate);
}

void PowerManager::SetFPS(int fpsTarget) {
    engine::Time::SetTargetFrameRate(fpsTarget);
}

void PowerManager::AfterSceneLoad(const std::string& /*sceneName*/) {
    Action();
}

void PowerManager::OnGameEnd() {
    PermanentAction();
}

engine::Routine PowerManager::IdleCountdown() {
    delayBeforeIdle = kIdleDelay;
    // Real seconds: a paused game (time scale 0) must still come to rest.
    while (delayBeforeIdle > 0.0f) {
        co_await engine::NextFrame{};
        delayBeforeIdle -= engine::Time::UnscaledDeltaTime();
    }
    delayBeforeIdle = 0.0f;
    Idle();
}

// ---- what counts as activity ----

void PowerManager::OnUserActivity() {
    Action();
}

void PowerManager::OnSceneLoaded(engine::Scene* scene) {
    AfterSceneLoad(scene ? scene->Name() : std::string());
}

void PowerManager::OnFocusChanged(bool focused) {
    if (!focused) {
        StopRoutine(countdown_);
        delayBeforeIdle = 0.0f;
        DeepIdle();
        return;
    }
    Action();
}

} // namespace rivulet::game
