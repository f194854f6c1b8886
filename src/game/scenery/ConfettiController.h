#pragma once
// Confetti for winning the last level of a chapter. Armed when a level scene has been
// loaded (it listens for the session controller's win), disarmed and swept away when the
// menu is loaded. Lives in the start-up scene, in front of the camera.

#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"

namespace rivulet::engine {
class ParticleSystem;
}

namespace rivulet::game {

class GameManager;

class ConfettiController : public engine::Behaviour {
public:
    // The confetti; its child systems play and clear with it.
    engine::Ref<engine::ParticleSystem> particleSystem;

    void OnLevelLoaded();
    void OnMenuLoaded();
    // Fires the confetti when the level won was the last of its chapter.
    void OnGameWin();

    // Whether a win of the current level scene would be seen.
    bool IsArmed() const { return static_cast<bool>(armedOn_); }

protected:
    void Start() override;
    void OnDisable() override;

private:
    void Arm();
    void Disarm();

    engine::Ref<GameManager> armedOn_;
    bool listening_ = false;
};

} // namespace rivulet::game
