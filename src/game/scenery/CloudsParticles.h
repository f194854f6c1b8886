#pragma once
// The clouds layer in front of the camera: it thickens to hide every scene change and
// thins out afterwards, and the moment it has thinned out enough (SkyBecomeClear) is the
// game's signal that play may begin or resume.
//
// In for a transition: full emission of long-lived puffs. Stop: no new puffs, the living
// ones run out their lifetime, and a watcher raises SkyBecomeClear once 80 or fewer are
// left. The dialog veil: a fifth of the emission, puffs living twice as long. At most one
// watcher runs; a new stop replaces it.
//
// Sections: settings and events, the layer's moves, restarts.

#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"

namespace rivulet::engine {
class ParticleSystem;
}

namespace rivulet::game {

class GameManager;

class CloudsParticles : public engine::Behaviour {
public:
    // ---- settings and events ----
    // The particle system; the object's own one when none is set before Start.
    engine::Ref<engine::ParticleSystem> ps;
    // Raised once per stop, when the sky has cleared enough for play.
    engine::Event<> SkyBecomeClear;
    // Base of every emission rate; replaced at Start by the system's own rate multiplier.
    float stockEmissionRate = 70.0f;
    // The running clear-sky watcher.
    engine::RoutineHandle waitForClearSky;

    // Living puffs at or below which the sky counts as clear.
    static constexpr int kClearSkyParticles = 80;
    // Start-lifetime multipliers: puffs of a scene change, and of the dialog veil.
    static constexpr float kTransitionLifetime = 3.0f;
    static constexpr float kDialogLifetime = 6.0f;
    // Share of the stock emission behind a dialog.
    static constexpr float kDialogEmission = 0.2f;
    // How long the clouds come in for over a level restart.
    static constexpr float kRestartPassSeconds = 1.0f;

    // ---- the layer's moves ----
    // The clouds come in for a scene change.
    void StartParticles();
    // Emission on at stockEmissionRate x emissionRate, and play.
    void StartParticles(float emissionRate);
    // The clouds go away; SkyBecomeClear follows once few enough are left. No watcher
    // starts (and so no signal follows) while the layer's object is inactive.
    void StopParticles();
    // A thin veil behind the end-of-level dialog, after `delay` seconds.
    engine::Routine StartParticlesForDialog(float delay);
    // Long-lived puffs, as a scene change needs.
    void AdjustForTransition();
    // Raises SkyBecomeClear now.
    void SkyIsClear();

    // ---- restarts ----
    // The clouds pass once over a level restart: in, and out again a second later.
    void OnRestart();

    // Living puffs, child systems included.
    int AliveParticles() const;

protected:
    void Start() override;
    void OnDisable() override;

private:
    engine::Routine WaitForClearSky();
    engine::Routine RestartPass();

    engine::Ref<GameManager> restartSource_;
};

} // namespace rivulet::game
