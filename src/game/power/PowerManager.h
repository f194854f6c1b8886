#pragma once
// The frame rate as the player's activity asks for it. A puzzle mostly waits for the next
// tap, so three seconds after the last input the game drops to 30 frames a second, and any
// input brings 60 back at once. A finished level holds 60 until the next input, so the
// dialog's entrance stays smooth.
//
// Activity is every press of a piece, a 3D button or an overlay button (UserActivity), any
// touch that comes down, moves or lifts (so a pinch or a drag keeps the rate up while the
// view moves), a key, the pointer moving, and each scene load. A window that loses the focus drops to 15
// frames a second until it has the focus again.

#include "engine/core/Behaviour.h"
#include "engine/core/Routine.h"
#include "game/core/SingletonBase.h"

#include <glm/vec2.hpp>
#include <string>

namespace rivulet::engine {
class Scene;
}

namespace rivulet::game {

class PowerManager : public SingletonBase<PowerManager> {
public:
    static constexpr const char* kSingletonName = "PowerManager";
    static constexpr int kActiveFrameRate = 60;
    static constexpr int kIdleFrameRate = 30;
    static constexpr int kDeepIdleFrameRate = 15;
    // Seconds without input before the rate drops to idle.
    static constexpr float kIdleDelay = 3.0f;

    // Seconds left of the running idle countdown; 0 when none runs.
    float delayBeforeIdle = 0.0f;

    // The player did something: 60 frames a second, and the idle countdown starts afresh.
    void Action();
    // 60 frames a second with no countdown, until the next Action.
    void PermanentAction();
    void Idle();
    void DeepIdle();
    // Any target; 0 or less lets the window loop choose.
    void SetFPS(int fpsTarget);
    // A scene has loaded: the same as Action.
    void AfterSceneLoad(const std::string& sceneName);
    // A level was won or lost (from the session controller).
    void OnGameEnd();

protected:
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    engine::Routine IdleCountdown();
    void OnUserActivity();
    void OnSceneLoaded(engine::Scene* scene);
    void OnFocusChanged(bool focused);

    engine::RoutineHandle countdown_;
    glm::vec2 pointer_{0.0f};
};

} // namespace rivulet::game
