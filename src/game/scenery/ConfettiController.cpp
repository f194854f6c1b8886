/*
 * Plays the confetti when a win ends the last level of a chapter. Two layers of subscription lead
 * there: Start listens to the LevelLoader, and each loaded level arms the controller on the
 * current GameManager, whose win event then reaches OnGameWin. Loading the menu or being disabled
 * disarms it.
 */
#include "game/scenery/ConfettiController.h"

#include "engine/core/GameObject.h"
#include "engine/render/ParticleSystem.h"
#include "game/core/PlayerSettings.h"
#include "game/flow/LevelLoader.h"
#include "game/rules/GameManager.h"

namespace rivulet::game {

void ConfettiController::Start() {
    if (!particleSystem) particleSystem = GetComponent<engine::ParticleSystem>();
    LevelLoader* loader = LevelLoader::Instance();
    if (!loader) return;
    loader->LevelSceneLoadedEvent.Subscribe(this, &ConfettiController::OnLevelLoaded);
    loader->MenuLoadedEvent.Subscribe(this, &ConfettiController::OnMenuLoaded);
    listening_ = true;
}

void ConfettiController::OnDisable() {
    if (listening_) {
        if (LevelLoader* loader = LevelLoader::Instance()) {
            loader->LevelSceneLoadedEvent.Unsubscribe(this, &ConfettiController::OnLevelLoaded);
            loader->MenuLoadedEvent.Unsubscribe(this, &ConfettiController::OnMenuLoaded);
        }
        listening_ = false;
    }
    Disarm();
}

void ConfettiController::OnLevelLoaded() {
    Arm();
}

void ConfettiController::OnMenuLoaded() {
    if (engine::ParticleSystem* confetti = particleSystem.get()) {
        // Stop comes before Clear so that no new pieces are emitted once the living ones are gone.
        confetti->Stop();
        confetti->Clear();
    }
    Disarm();
}

void ConfettiController::OnGameWin() {
    const LevelLoader* loader = LevelLoader::Instance();
    // The chapter's last level is checked at the win, not when arming, so the controller is armed
    // in other levels too.
    if (!loader || !loader->IsLastLevelAtChapter()) return;
    // Reduced motion bursts nothing.
    if (PlayerSettings::ReducedMotion()) return;
    if (engine::ParticleSystem* confetti = particleSystem.get()) confetti->Play();
}

void ConfettiController::Arm() {
    GameManager* session = GameManager::Instance();
    // A second load event for the same session returns here, which keeps OnGameWin from being
    // subscribed twice; a different session first drops the old subscription.
    if (!session || armedOn_.get() == session) return;
    Disarm();
    session->GameWinEvent.Subscribe(this, &ConfettiController::OnGameWin);
    armedOn_ = session;
}

void ConfettiController::Disarm() {
    if (GameManager* session = armedOn_.get())
        session->GameWinEvent.Unsubscribe(this, &ConfettiController::OnGameWin);
    armedOn_.Reset();
}

} // namespace rivulet::game
