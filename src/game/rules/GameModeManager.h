#pragma once
// The rules of the level being played: its game mode and budgets, the win and loss
// decisions, and the stars a win earns.
//
// The rules know nothing of the board. They listen to the water network's events (turns
// finished, waterfalls on and off, the outlet reached and lost), read two of its counters
// (running fills, whether the board holds a tee) and report through their own events to
// the session controller (GameManager) and the mode indicators.
//
//   Simple        no budget; the verdict is asked when the outlet is reached, and again
//                 when the running fills end.
//   LimitedSteps  StepsNum turns; the verdict is asked every frame.
//   LimitedWater  WaterNum ticks of spilt water; the verdict is asked at each tick.
//
// The verdict and the stars themselves are the plain functions of rules/Verdict.h; this
// class keeps the counting, the events and the routines.
//
// Sections: fields, queries, commands and handlers, lifecycle.

#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "game/core/Enums.h"
#include "game/core/LevelFeatures.h"
#include "game/rules/Verdict.h"

namespace rivulet::game {

class CloudsParticles;
class ConnectionManager;
class Shape;

class GameModeManager : public engine::Behaviour {
public:
    // Starts after the board and the network (the level record is read here) and before the
    // indicators (they read GetMax when they start).
    static constexpr int kExecutionOrder = 100;

    // ---- fields ----
    GameModesEnum GameMode = GameModesEnum::Simple;
    // The level is lost. May be raised a second time (a waterfall starting with no water left).
    engine::Event<> GameOverEvent;
    // (max, count): the turns left changed; also raised with (max, max) by a restart.
    engine::Event<int, int> StepTickEvent;
    // (max, count): a water tick passed with water spilling; also (max, max) by a restart.
    engine::Event<int, int> WaterTickEvent;
    // The level is won; at most once per play. The session controller subscribes before the
    // water starts, so it is raised without asking for subscribers.
    engine::Event<GameModesEnum> WinGameEvent;
    int StepsCountdown = 0; // turns left; goes below 0 when turns finish after the budget is used
    int stepsCounterMax = 1;
    int WaterCountdown = 0; // water ticks left
    int waterCounterMax = 1;
    int waterMultiplier = 0;      // waterfalls running now; never below 0
    float waterDrainSpeed = 0.5f; // seconds between water ticks
    engine::RoutineHandle WaterTimerRoutine;
    engine::RoutineHandle StepsModeFinishChecker;
    bool exitFound = false; // the outlet has water and has not lost it since
    int undoCounter = 0;    // turns taken back since the water last started

    // ---- queries ----
    // The state a win earns now: Passed in Simple, one to three stars in the budget modes.
    LevelStateEnum GetLevelState() const;
    // The star rule on explicit numbers: LimitedWater grades attemptsCount / max (0.4 and 0.2
    // of the budget left, the boundaries reaching the higher grade), LimitedSteps grades
    // attemptsCount turns left (7 or more, 4 to 6, fewer); any other mode gives 1.
    static int CalculateStars(int attemptsCount, int max, GameModesEnum gameMode);
    // The budget left now: StepsCountdown in LimitedSteps, WaterCountdown otherwise.
    int GetMax() const;
    // The share of the budget used, in whole percent truncated toward zero (single-precision
    // arithmetic). A zero budget has no share and gives 0.
    int GetTicks() const;

    // ---- commands and handlers ----
    // Called by the network's undo once the piece has started turning back.
    void Undo();
    // Called by the session controller's restart, after the board is reset and drained:
    // forgets the outlet, shows the full budget (an event with max = count, so no pulse) and
    // refills the countdowns. The mode routine starts again at the next sky-clear.
    void OnRestart();
    // The level has become playable: starts the mode's routine (the water timer or the turn
    // checker); Simple has none.
    void OnSkyBecomeClear();
    // Play is cut short (the player restarts mid-level): the mode's routine stops, so no
    // verdict comes while the board is reset. The next sky-clear starts it again.
    void StopPlay();
    void OnFinishRotate(Shape* shape, RotationType rotationType);
    void OnWaterFallTurnedOn();
    void OnWaterFallTurnOff();
    void OnExitFound();
    void OnExitLost();

    // Takes the mode and budgets of a level record; Start calls it with the level being played.
    void LoadBudgets(const LevelFeatures& features);

    int ExecutionOrder() const override { return kExecutionOrder; }

protected:
    void OnEnable() override;
    void Start() override;
    void OnDisable() override;

private:
    engine::Routine WaterTimer();
    engine::Routine StepsFinishCheck();
    engine::Routine SimpleWinCheck();

    // What the verdict is asked about: the counters here and the network's.
    PlayMoment Now() const;
    void DeclareWin();
    void RaiseGameOver();
    void RaiseStepTick(int max, int count);
    void RaiseWaterTick(int max, int count);

    void SubscribeToNetwork();
    void UnsubscribeFromNetwork();
    void SubscribeToSky();
    void UnsubscribeFromSky();

    engine::Ref<ConnectionManager> network_; // the network subscribed to, while subscribed
    engine::Ref<CloudsParticles> sky_;       // the clouds layer subscribed to, likewise
    engine::RoutineHandle simpleWinCheck_;
    // A Simple level's win can be noticed twice (a second outlet, or the re-check after the
    // fills end); the session controller must hear it once per play.
    bool winDeclared_ = false;
};

} // namespace rivulet::game
