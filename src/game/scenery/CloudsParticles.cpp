/*
 * Switches the cloud layer's emission and puff lifetime, and signals when the sky has cleared.
 * StartParticles thickens the layer; StopParticles ends emission and starts WaitForClearSky, which
 * counts the living puffs frame by frame and then raises SkyBecomeClear. A level restart runs
 * both, a second apart. Start comes first: it finds the system if none is set and takes the base
 * rate that later emission is scaled from.
 */
#include "game/scenery/CloudsParticles.h"

#include "engine/core/GameObject.h"
#include "engine/render/ParticleSystem.h"
#include "game/audio/SoundManager.h"
#include "game/progress/SaveManager.h"
#include "game/rules/GameManager.h"

namespace rivulet::game {

void CloudsParticles::Start() {
    if (!ps) ps = GetComponent<engine::ParticleSystem>();
    if (engine::ParticleSystem* system = ps.get())
        stockEmissionRate = system->emission.rateOverTimeMultiplier;
    // Only a level scene opened without the start-up scene has its session controller
    // before the clouds start; in the game the camera's restart step clears the sky.
    if (GameManager* session = GameManager::Instance()) {
        session->RestartEvent.Subscribe(this, &CloudsParticles::OnRestart);
        // Kept so that OnDisable unsubscribes from the session subscribed to here, whatever
        // Instance() returns by then.
        restartSource_ = session;
    }
}

void CloudsParticles::OnDisable() {
    if (GameManager* session = restartSource_.get())
        session->RestartEvent.Unsubscribe(this, &CloudsParticles::OnRestart);
    restartSource_.Reset();
}

// ---- the layer's moves ----

void CloudsParticles::StartParticles() {
    // A fresh install opens on the clouds already in the sky: no gust blows them in.
    const SaveManager* progress = SaveManager::Instance();
    if (SoundManager* sound = SoundManager::Instance(); sound && !(progress && progress->FirstStart()))
        sound->PlaySound(AudioClipEnum::CloudsIn);
    AdjustForTransition();
    StartParticles(1.0f);
}

void CloudsParticles::StartParticles(float emissionRate) {
    engine::ParticleSystem* system = ps.get();
    if (!system) return;
    system->emission.enabled = true;
    // Scaled from the stock rate, not the current one, so repeated calls don't compound: with a
    // stock rate of 100, the dialog's 0.2 gives 20.
    system->emission.rateOverTimeMultiplier = stockEmissionRate * emissionRate;
    system->Play();
}

void CloudsParticles::StopParticles() {
    if (engine::ParticleSystem* system = ps.get()) {
        system->emission.enabled = false;
        system->Stop();
    }
    // The old watcher has to stop before another starts, or both would raise SkyBecomeClear.
    waitForClearSky.Stop();
    waitForClearSky =
        gameObject->ActiveInHierarchy() ? StartRoutine(WaitForClearSky()) : engine::RoutineHandle();
}

engine::Routine CloudsParticles::WaitForClearSky() {
    // With 80 or fewer puffs at the first check no frame is awaited. A missing particle system
    // counts as 0, so the signal still comes.
    while (AliveParticles() > kClearSkyParticles)
        co_await engine::NextFrame{};
    SkyBecomeClear.Raise();
}

engine::Routine CloudsParticles::StartParticlesForDialog(float delay) {
    co_await engine::Seconds{delay};
    // Set after the delay and before emission starts, so the veil's puffs are born with the longer
    // lifetime.
    if (engine::ParticleSystem* system = ps.get()) system->main.startLifetimeMultiplier = kDialogLifetime;
    StartParticles(kDialogEmission);
}

void CloudsParticles::AdjustForTransition() {
    if (engine::ParticleSystem* system = ps.get()) system->main.startLifetimeMultiplier = kTransitionLifetime;
}

void CloudsParticles::SkyIsClear() {
    SkyBecomeClear.Raise();
}

int CloudsParticles::AliveParticles() const {
    const engine::ParticleSystem* system = ps.get();
    if (!system) return 0;
    int alive = 0;
    for (const engine::ParticleSystem* member :
         system->gameObject->GetComponentsInChildren<engine::ParticleSystem>(true))
        alive += member->ParticleCount();
    return alive;
}

// ---- restarts ----

void CloudsParticles::OnRestart() {
    StartRoutine(RestartPass());
}

engine::Routine CloudsParticles::RestartPass() {
    AdjustForTransition();
    StartParticles();
    co_await engine::Seconds{kRestartPassSeconds};
    StopParticles();
}

} // namespace rivulet::game
