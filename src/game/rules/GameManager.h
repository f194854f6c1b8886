#pragma once
// The session controller of a level scene: runs one level from the scene's start until the
// player leaves it.
//
// It builds the level (scenery and board), hands the rules' verdicts to everything that
// reacts to the end of a level (advertising, camera, dialog, progress, cloud save), and
// carries out the dialog's three choices: restart behind a fade, continue, or back to the
// menu; advertising hears of the restart and of the way to the menu too. Its
// gameRunning flag is the gate for the player's taps; IsGenerationRoom marks a level played
// inside the design room.
//
// The start-up scene's components (level loader, scene controller, camera, progress, cloud
// save) are reached through their instances; each step that needs one is skipped when it is
// absent, so a level scene opened on its own still plays.
//
//   state       entered by                      gameRunning  WinGame
//   Building    scene start                     false        false
//   Playing     the sky clearing (the network)  true         false
//   Won         the rules' win                  false        true
//   Lost        the rules' loss                 false        false
//   Restarting  restart from Won or Lost        false        false once the fade is back
//
// Sections: instance and events, fields, the level's end, the choices, lifecycle.

#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "game/core/Enums.h"
#include "game/core/ManagerInstance.h"

namespace rivulet::engine {
class GameObject;
}

namespace rivulet::game {

class BoardManager;
class GameModeManager;
class GameOverDialog;

class GameManager : public engine::Behaviour {
public:
    // Starts before the network (which reads the board this controller builds) and before
    // the rules.
    static constexpr int kExecutionOrder = -200;
    // Seconds the screen stays covered during a restart before the camera returns.
    static constexpr float kRestartPause = 0.5f;

    // ---- instance and events ----
    // The single controller of the running level scene, or null outside one. The first one
    // made claims it; a later one destroys its own object.
    static GameManager* Instance();

    // Raised in the middle of a restart, after the board has been reset and drained; the
    // water network rebuilds its connections here and the clouds pass over.
    engine::Event<> RestartEvent;
    // Raised once the level is won, before the dialog is asked for.
    engine::Event<> GameWinEvent;
    // Raised when the level is lost, before the dialog is asked for.
    engine::Event<> GameLoseEvent;

    // ---- fields ----
    // The board builder; BoardManager::Instance() when not set.
    engine::Ref<BoardManager> BoardScript;
    // The level's rules, set when the scene is built; found in the scene at start when not.
    engine::Ref<GameModeManager> _gameModeManager;
    GameModeManager* gameModeManager() const { return _gameModeManager.get(); }
    // The end-of-level dialog, set when the scene is built; found in the scene at start when
    // not. Without one the level ends without offering a choice.
    engine::Ref<GameOverDialog> gameOverDialog;
    // Time since the application started, taken when the board was built.
    float levelStartTime = 0.0f;
    // The instance of the level's scenery template; null when the level has none.
    engine::Ref<engine::GameObject> Environment;

    // True while the player may turn pieces: from the sky-clear until the level ends.
    bool gameRunning() const { return gameRunning_; }
    void SetGameRunning(bool running) { gameRunning_ = running; }
    // A level played inside the design room. Nothing in ordinary play sets it; a design-room
    // scene sets it before the controller starts.
    bool IsGenerationRoom() const { return isGenerationRoom_; }
    void SetIsGenerationRoom(bool generationRoom) { isGenerationRoom_ = generationRoom; }
    // True from a win until the restart that follows it.
    bool WinGame() const { return winGame_; }
    void SetWinGame(bool won) { winGame_ = won; }

    // Whether continuing goes straight to the next level: while there is no progress at all,
    // or in the first run of the game while the progress holds fewer than two chapters.
    bool shouldLoadNextLevel() const;
    // The level being played, both from 0: the progress's current chapter and the level
    // loader's level, or the board's record where they are absent.
    int CurrentChapter() const;
    int CurrentLevel() const;

    // ---- the level's end ----
    // Places the level's scenery and builds its board from the level loader's record. In the
    // design room, and without a level loader, the scene's builder has done this.
    void InitGame();
    // Handler of the rules' win: the win sound and event, the camera, the dialog on its way,
    // and the progress written while it comes in.
    void OnWinGame(GameModesEnum gameMode);
    // Handler of the rules' loss: play stops and the loss view is asked for; nothing is saved.
    // A second report runs the steps again.
    void OnGameLose();
    void ShowWinDialog();
    // Records the win with the stars the rules give now, then uploads the progress.
    void SaveGameWin();

    // ---- the choices ----
    // The dialog's restart; ignored while play runs.
    void OnClickRestart();
    // Starts the restart routine: fade out, reset board, water and budgets, fade in. Play
    // resumes at the next sky-clear.
    void Restart();
    // The player's restart in the middle of play (the R key): play stops at once, the rules
    // give no verdict on the water still moving, and the restart routine runs. Nothing once
    // the level has ended (the dialog offers its own restart) or during a restart.
    void RestartFromPlay();
    // Whether the restart routine is under way.
    bool Restarting() const { return restartRoutine_.IsRunning(); }
    // The next level in the first run of the game, otherwise the menu; in the first run, a
    // lost level that was never passed is played again (the next one is still locked).
    void OnClickContinue();
    // Back to the menu, at any time; nothing is saved.
    void OnClickBackButton();

    int ExecutionOrder() const override { return kExecutionOrder; }

protected:
    void Awake() override;
    void Start() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    engine::Routine RestartRoutine();
    engine::Routine FadeScreen(float alpha);
    void ResetLevel();
    bool AnyPieceTurning() const;
    void ReopenPlay();
    void SubscribeToRules();
    void UnsubscribeFromRules();
    BoardManager* Board() const;
    void TellCameraLevelPassed() const;
    // Won now, or passed before by the progress.
    bool LevelPassed() const;
    void GoBackToMenu();

    static inline ManagerInstance<GameManager> instance_;
    engine::Ref<GameModeManager> subscribedRules_;
    engine::RoutineHandle restartRoutine_;
    bool gameRunning_ = false;
    bool isGenerationRoom_ = false;
    bool winGame_ = false;
};

} // namespace rivulet::game
