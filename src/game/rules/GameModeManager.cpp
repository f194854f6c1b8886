#include "game/rules/GameModeManager.h"

#include "engine/core/Log.h"
#include "game/audio/SoundManager.h"
#include "game/board/BoardManager.h"
#include "game/lookups/Lookups.h"
#include "game/rules/GameManager.h"
#include "game/scenery/CloudsParticles.h"
#include "game/water/ConnectionManager.h"

#include <optional>

namespace rivulet::game {
namespace {

int FillsRunning() {
    const ConnectionManager* network = Network();
    return network ? network->waterAnimsCounter : 0;
}

bool BoardHasTee() {
    const ConnectionManager* network = Network();
    return network && network->HasTeeArcway();
}

// The mode and budgets of the level being played, from the record the board was built from
// (the level loader's staged copy, the design room's own record, or the level named on the
// command line): the session controller has built the board when the rules start.
std::optional<LevelFeatures> FeaturesOfLevelBeingPlayed() {
    const BoardManager* board = BoardManager::Instance();
    const LevelAsset* level = board ? board->level() : nullptr;
    if (level) return level->LevelFeatures;
    return std::nullopt;
}

} // namespace

// ---- queries ----

LevelStateEnum GameModeManager::GetLevelState() const {
    return StarsEarned(GameMode, StepsCountdown, WaterCountdown, waterCounterMax);
}

int GameModeManager::CalculateStars(int attemptsCount, int max, GameModesEnum gameMode) {
    switch (gameMode) {
    case GameModesEnum::LimitedWater:
        return StarsForShareLeft(attemptsCount, max);
    case GameModesEnum::LimitedSteps:
        return StarsForTurnsLeft(attemptsCount);
    case GameModesEnum::Simple:
        break;
    }
    return 1;
}

PlayMoment GameModeManager::Now() const {
    return {.mode = GameMode,
            .turnsLeft = StepsCountdown,
            .waterLeft = WaterCountdown,
            .outletReached = exitFound,
            .spilling = waterMultiplier > 0,
            .filling = FillsRunning() > 0,
            .teeOnBoard = BoardHasTee()};
}

int GameModeManager::GetMax() const {
    return GameMode == GameModesEnum::LimitedSteps ? StepsCountdown : WaterCountdown;
}

int GameModeManager::GetTicks() const {
    const bool steps = GameMode == GameModesEnum::LimitedSteps;
    const int max = steps ? stepsCounterMax : waterCounterMax;
    const int countdown = steps ? StepsCountdown : WaterCountdown;
    // A float quotient by zero would reach the int conversion as infinity or NaN.
    if (max == 0) return 0;
    const float used = static_cast<float>(max - countdown) / static_cast<float>(max) * 100.0f;
    return static_cast<int>(used);
}

// ---- commands and handlers ----

void GameModeManager::Undo() {
    undoCounter += 1;
}

void GameModeManager::OnRestart() {
    exitFound = false;
    winDeclared_ = false;
    if (GameMode == GameModesEnum::LimitedSteps) RaiseStepTick(stepsCounterMax, stepsCounterMax);
    if (GameMode == GameModesEnum::LimitedWater) RaiseWaterTick(waterCounterMax, waterCounterMax);
    StepsCountdown = stepsCounterMax;
    WaterCountdown = waterCounterMax;
}

void GameModeManager::OnSkyBecomeClear() {
    undoCounter = 0;
    winDeclared_ = false;
    // The game only gets here with no mode routine running; replacing rather than starting
    // keeps a stray second sky-clear from running two timers that would charge water twice.
    switch (GameMode) {
    case GameModesEnum::LimitedWater:
        ReplaceRoutine(WaterTimerRoutine, WaterTimer());
        break;
    case GameModesEnum::LimitedSteps:
        ReplaceRoutine(StepsModeFinishChecker, StepsFinishCheck());
        break;
    case GameModesEnum::Simple:
        break;
    }
}

void GameModeManager::StopPlay() {
    WaterTimerRoutine.Stop();
    StepsModeFinishChecker.Stop();
    simpleWinCheck_.Stop();
}

void GameModeManager::OnFinishRotate(Shape*, RotationType rotationType) {
    if (GameMode != GameModesEnum::LimitedSteps) return;
    // Counted when the turn finishes, also past the budget: the countdown may go below 0.
    StepsCountdown += rotationType == RotationType::Undo ? 1 : -1;
    RaiseStepTick(stepsCounterMax, StepsCountdown);
}

void GameModeManager::OnWaterFallTurnedOn() {
    if (GameMode == GameModesEnum::LimitedWater && WaterCountdown == 0) {
        // Water spilling with nothing left to spend is a loss again; the waterfall itself is
        // not counted, as the level is already over.
        RaiseGameOver();
        return;
    }
    waterMultiplier += 1;
    if (SoundManager* sound = SoundManager::Instance(); sound && !InDesignRoom())
        sound->PlaySound(AudioClipEnum::WaterFallIn);
}

void GameModeManager::OnWaterFallTurnOff() {
    // A waterfall that started with no water left was never counted; when it stops, the count
    // must not go below zero, or a later spill would read as "nothing spills" after a restart.
    const bool lastOneStopped = waterMultiplier == 1;
    if (waterMultiplier > 0) waterMultiplier -= 1;
    if (SoundManager* sound = SoundManager::Instance(); sound && lastOneStopped && !InDesignRoom())
        sound->PlaySound(AudioClipEnum::WaterFallOut);
}

void GameModeManager::OnExitFound() {
    exitFound = true;
    if (GameMode != GameModesEnum::Simple) return;
    if (Judge(Now()) == Verdict::Won) {
        DeclareWin();
        return;
    }
    // The outlet is normally reported from inside its own piece's fill, so the fills are
    // rarely over at this moment: look again once they are.
    ReplaceRoutine(simpleWinCheck_, SimpleWinCheck());
}

void GameModeManager::OnExitLost() {
    exitFound = false;
}

void GameModeManager::LoadBudgets(const LevelFeatures& features) {
    GameMode = features.GameMode;
    StepsCountdown = stepsCounterMax = features.StepsNum;
    WaterCountdown = waterCounterMax = features.WaterNum;
}

// ---- routines ----

engine::Routine GameModeManager::WaterTimer() {
    while (true) {
        co_await engine::Seconds{waterDrainSpeed};
        // One unit per tick with water spilling, however many waterfalls run.
        if (waterMultiplier > 0) WaterCountdown -= 1;
        if (waterMultiplier != 0) RaiseWaterTick(waterCounterMax, WaterCountdown);
        switch (Judge(Now())) {
        case Verdict::Won:
            DeclareWin();
            co_return;
        case Verdict::Lost:
            RaiseGameOver();
            if (ConnectionManager* network = Network()) network->DrainAllWater();
            co_return;
        case Verdict::Playing:
            break;
        }
    }
}

engine::Routine GameModeManager::StepsFinishCheck() {
    while (true) {
        co_await engine::NextFrame{};
        switch (Judge(Now())) {
        case Verdict::Won:
            DeclareWin();
            co_return;
        case Verdict::Lost:
            RaiseGameOver();
            co_return;
        case Verdict::Playing:
            break;
        }
    }
}

engine::Routine GameModeManager::SimpleWinCheck() {
    while (FillsRunning() > 0)
        co_await engine::NextFrame{};
    if (Judge(Now()) == Verdict::Won) DeclareWin();
}

void GameModeManager::DeclareWin() {
    if (winDeclared_) return;
    winDeclared_ = true;
    simpleWinCheck_.Stop();
    WinGameEvent.Raise(GameMode);
}

void GameModeManager::RaiseGameOver() {
    if (GameOverEvent.HasSubscribers()) GameOverEvent.Raise();
}

void GameModeManager::RaiseStepTick(int max, int count) {
    if (StepTickEvent.HasSubscribers()) StepTickEvent.Raise(max, count);
}

void GameModeManager::RaiseWaterTick(int max, int count) {
    if (WaterTickEvent.HasSubscribers()) WaterTickEvent.Raise(max, count);
}

// ---- lifecycle ----

void GameModeManager::OnEnable() {
    SubscribeToNetwork();
    SubscribeToSky();
}

void GameModeManager::Start() {
    // A network made after the rules within the same scene build is registered by now.
    SubscribeToNetwork();
    if (const std::optional<LevelFeatures> features = FeaturesOfLevelBeingPlayed())
        LoadBudgets(*features);
    else
        engine::Log::Warning("GameModeManager: no level record to read the game mode from; playing Simple");
    if (InDesignRoom()) {
        if (GameMode == GameModesEnum::LimitedWater) ReplaceRoutine(WaterTimerRoutine, WaterTimer());
        return;
    }
    // A level scene running on its own has no clouds that will clear: it is playable as soon
    // as it has started, and its water starts with it.
    if (!LevelSky()) OnSkyBecomeClear();
}

void GameModeManager::OnDisable() {
    UnsubscribeFromNetwork();
    UnsubscribeFromSky();
}

void GameModeManager::SubscribeToNetwork() {
    if (network_) return;
    ConnectionManager* network = Network();
    if (!network) return;
    network_ = network;
    network->FinishRotateEvent.Subscribe(this, &GameModeManager::OnFinishRotate);
    network->WaterFallTurnedOnEvent.Subscribe(this, &GameModeManager::OnWaterFallTurnedOn);
    network->WaterFallTurnOffEvent.Subscribe(this, &GameModeManager::OnWaterFallTurnOff);
    network->ExitFoundEvent.Subscribe(this, &GameModeManager::OnExitFound);
    network->ExitLostEvent.Subscribe(this, &GameModeManager::OnExitLost);
}

void GameModeManager::UnsubscribeFromNetwork() {
    ConnectionManager* network = network_.get();
    network_.Reset();
    if (!network) return;
    network->FinishRotateEvent.Unsubscribe(this, &GameModeManager::OnFinishRotate);
    network->WaterFallTurnedOnEvent.Unsubscribe(this, &GameModeManager::OnWaterFallTurnedOn);
    network->WaterFallTurnOffEvent.Unsubscribe(this, &GameModeManager::OnWaterFallTurnOff);
    network->ExitFoundEvent.Unsubscribe(this, &GameModeManager::OnExitFound);
    network->ExitLostEvent.Unsubscribe(this, &GameModeManager::OnExitLost);
}

void GameModeManager::SubscribeToSky() {
    CloudsParticles* sky = LevelSky();
    if (!sky) return;
    sky_ = sky;
    sky->SkyBecomeClear.Subscribe(this, &GameModeManager::OnSkyBecomeClear);
}

void GameModeManager::UnsubscribeFromSky() {
    CloudsParticles* sky = sky_.get();
    sky_.Reset();
    if (sky) sky->SkyBecomeClear.Unsubscribe(this, &GameModeManager::OnSkyBecomeClear);
}

} // namespace rivulet::game
