#include "game/rules/GameManager.h"

#include "engine/core/GameObject.h"
#include "engine/core/Template.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "game/audio/SoundManager.h"
#include "game/board/AbstractCell.h"
#include "game/board/BoardManager.h"
#include "game/board/Shape.h"
#include "game/camera/CameraMan.h"
#include "game/flow/GameOverDialog.h"
#include "game/flow/LevelLoader.h"
#include "game/flow/SceneController.h"
#include "game/lookups/Lookups.h"
#include "game/power/PowerManager.h"
#include "game/progress/PlayGamesScript.h"
#include "game/progress/SaveManager.h"
#include "game/rules/GameModeManager.h"
#include "game/services/AdManager.h"
#include "game/water/ConnectionManager.h"

namespace rivulet::game {
namespace {

CameraMan* LoaderCamera() {
    const LevelLoader* loader = LevelLoader::Instance();
    return loader ? loader->cameraMan() : nullptr;
}

} // namespace

// ---- instance and events ----

GameManager* GameManager::Instance() {
    return instance_.get();
}

bool GameManager::shouldLoadNextLevel() const {
    const SaveManager* save = SaveManager::Instance();
    if (!save || !save->ChaptersData()) return true;
    return save->SessionsCount() == 1 && save->ChaptersData()->size() < 2;
}

// ---- the level's end ----

void GameManager::InitGame() {
    if (isGenerationRoom_) return;
    if (const LevelLoader* loader = LevelLoader::Instance()) {
        if (const engine::ObjectTemplate* scenery = loader->environment(); scenery && scenery->Valid())
            Environment = engine::Instantiate(*scenery);
        // The loader has already turned a level it cannot read into a trip to the menu.
        if (const LevelAsset* level = loader->Level(); level && Board()) Board()->LoadFromLevelAsset(*level);
    }
    levelStartTime = engine::Time::SinceStart();
}

void GameManager::OnWinGame(GameModesEnum /*gameMode*/) {
    // Water still moving while a restart covers the board decides nothing.
    if (restartRoutine_.IsRunning()) return;
    if (PowerManager* power = PowerManager::InstanceIfAny()) power->OnGameEnd();
    winGame_ = true;
    if (SoundManager* sound = SoundManager::Instance()) sound->PlaySound(AudioClipEnum::WinGame);
    if (GameWinEvent.HasSubscribers()) GameWinEvent.Raise();
    if (AdManager* ads = AdManager::Instance()) ads->OnGameOver();
    ShowWinDialog();
    SaveGameWin();
}

void GameManager::ShowWinDialog() {
    gameRunning_ = false;
    int chapter = 0;
    int level = 0;
    if (!isGenerationRoom_) {
        chapter = CurrentChapter();
        level = CurrentLevel();
        TellCameraLevelPassed();
    }
    const GameModeManager* rules = gameModeManager();
    const int stars = rules ? ToInt(rules->GetLevelState()) : ToInt(LevelStateEnum::Passed);
    if (!gameOverDialog) return;
    engine::Ref<GameOverDialog> dialog = gameOverDialog;
    dialog->ShowAdThenDialog([dialog, chapter, level, stars] {
        if (dialog) dialog->ShowWinDialog(chapter, level, stars);
    });
}

void GameManager::SaveGameWin() {
    if (!winGame_) return;
    const GameModeManager* rules = gameModeManager();
    if (SaveManager* save = SaveManager::Instance())
        save->SaveCurrentLevel(rules ? rules->GetLevelState() : LevelStateEnum::Passed);
    if (PlayGamesScript* cloud = PlayGamesScript::Instance()) cloud->SaveDataToCloud();
}

void GameManager::OnGameLose() {
    if (isGenerationRoom_ || restartRoutine_.IsRunning()) return;
    if (PowerManager* power = PowerManager::InstanceIfAny()) power->OnGameEnd();
    if (AdManager* ads = AdManager::Instance()) ads->OnGameOver();
    gameRunning_ = false;
    if (GameLoseEvent.HasSubscribers()) GameLoseEvent.Raise();
    TellCameraLevelPassed();
    if (!gameOverDialog) return;
    engine::Ref<GameOverDialog> dialog = gameOverDialog;
    engine::Ref<GameManager> session = this;
    // The numbers are read when the dialog comes up, as a loss changes neither.
    dialog->ShowAdThenDialog([dialog, session] {
        if (dialog && session) dialog->ShowLooseDialog(session->CurrentChapter(), session->CurrentLevel());
    });
}

// ---- the choices ----

void GameManager::OnClickRestart() {
    // A restart cuts into nothing: not into play, and not into a restart under way.
    if (gameRunning_ || restartRoutine_.IsRunning()) return;
    Restart();
}

void GameManager::RestartFromPlay() {
    if (!gameRunning_ || restartRoutine_.IsRunning()) return;
    gameRunning_ = false;
    if (GameModeManager* rules = gameModeManager()) rules->StopPlay();
    Restart();
}

void GameManager::Restart() {
    ReplaceRoutine(restartRoutine_, RestartRoutine());
    if (AdManager* ads = AdManager::Instance()) ads->OnGameStart();
}

engine::Routine GameManager::RestartRoutine() {
    co_await FadeScreen(1.0f);
    // A turn still under way would carry on from the orientation the reset gives the piece.
    while (AnyPieceTurning())
        co_await engine::NextFrame{};
    ResetLevel();
    co_await engine::Seconds{kRestartPause};
    if (CameraMan* camera = LoaderCamera()) camera->OnClickRestart();
    co_await FadeScreen(0.0f);
    winGame_ = false;
    if (ConnectionManager* network = ConnectionManager::Instance())
        network->IsFinalModuleBeforeLoseFound = false;
    // The clouds that pass over a restart end it by clearing; a level scene running on its
    // own has none, so play opens again here.
    if (!LevelSky()) ReopenPlay();
}

void GameManager::ReopenPlay() {
    if (ConnectionManager* network = ConnectionManager::Instance()) network->OnSkyBecomeClear();
    if (GameModeManager* rules = gameModeManager()) rules->OnSkyBecomeClear();
}

engine::Routine GameManager::FadeScreen(float alpha) {
    if (SceneController* controller = SceneController::Instance()) co_await controller->Fade(alpha);
}

bool GameManager::AnyPieceTurning() const {
    const BoardManager* board = Board();
    if (!board) return false;
    for (const engine::Ref<engine::GameObject>& cell : board->boardCellList) {
        const AbstractCell* holder = cell ? cell->GetComponent<AbstractCell>() : nullptr;
        const auto* piece = holder ? dynamic_cast<const Shape*>(holder->Piece()) : nullptr;
        if (piece && piece->rotating) return true;
    }
    return false;
}

void GameManager::ResetLevel() {
    if (BoardManager* board = Board()) board->Restart();
    if (ConnectionManager* network = ConnectionManager::Instance()) network->DrainAllWater();
    if (RestartEvent.HasSubscribers()) RestartEvent.Raise();
    if (GameModeManager* rules = gameModeManager()) rules->OnRestart();
}

void GameManager::OnClickContinue() {
    LevelLoader* loader = LevelLoader::Instance();
    if (!loader) return;
    const bool lastOfChapter = loader->IsLastLevelAtChapter();
    // A level lost that was never passed leaves what follows it locked: the next chapter is
    // not made current, and where continuing would go straight on, it plays the lost level
    // again, since a win in a locked level would have no place in the progress.
    const bool passed = LevelPassed();
    SaveManager* save = SaveManager::Instance();
    if (lastOfChapter && passed && save && save->CurrentChapterNum() != loader->ChaptersCount() - 1)
        save->SetCurrentChapterNum(save->CurrentChapterNum() + 1);
    if (shouldLoadNextLevel() && !passed) {
        OnClickRestart();
        return;
    }
    // The next level is the next one of the chapter just played. After a chapter's last
    // level there is none: its level number means nothing in the chapter that follows,
    // whose own first levels may not even be open.
    if (shouldLoadNextLevel() && !lastOfChapter)
        loader->StartLevel(transform, loader->CurrentChapterNum(), loader->LevelNumber() + 1);
    else
        GoBackToMenu();
}

bool GameManager::LevelPassed() const {
    if (winGame_) return true;
    const SaveManager* save = SaveManager::Instance();
    return save &&
           ToInt(save->GetLevelState(CurrentChapter(), CurrentLevel())) >= ToInt(LevelStateEnum::Passed);
}

void GameManager::OnClickBackButton() {
    GoBackToMenu();
}

void GameManager::GoBackToMenu() {
    // A restart under way would bring the camera back to the board and clear the clouds
    // over the way out.
    StopRoutine(restartRoutine_);
    if (CameraMan* camera = LoaderCamera()) camera->BeforeBackToMenu();
    if (LevelLoader* loader = LevelLoader::Instance()) loader->BackToMenu();
    if (AdManager* ads = AdManager::Instance()) ads->OnMenu();
}

// ---- lifecycle ----

void GameManager::Awake() {
    instance_.Claim(this);
}

void GameManager::Start() {
    InitGame();
    SubscribeToRules();
    if (!gameOverDialog) gameOverDialog = gameObject->GetWorld().FindObjectOfType<GameOverDialog>(true);
    // In the design room turns are allowed from the start; in a level the sky-clear opens play.
    gameRunning_ = isGenerationRoom_;
}

void GameManager::OnDisable() {
    UnsubscribeFromRules();
}

void GameManager::OnDestroy() {
    instance_.Release(this);
}

void GameManager::SubscribeToRules() {
    if (!_gameModeManager) _gameModeManager = gameObject->GetWorld().FindObjectOfType<GameModeManager>();
    GameModeManager* rules = gameModeManager();
    if (!rules || subscribedRules_) return;
    subscribedRules_ = rules;
    rules->GameOverEvent.Subscribe(this, &GameManager::OnGameLose);
    rules->WinGameEvent.Subscribe(this, &GameManager::OnWinGame);
}

void GameManager::UnsubscribeFromRules() {
    GameModeManager* rules = subscribedRules_.get();
    subscribedRules_.Reset();
    if (!rules) return;
    rules->GameOverEvent.Unsubscribe(this, &GameManager::OnGameLose);
    rules->WinGameEvent.Unsubscribe(this, &GameManager::OnWinGame);
}

BoardManager* GameManager::Board() const {
    return BoardScript ? BoardScript.get() : BoardManager::Instance();
}

int GameManager::CurrentChapter() const {
    if (const SaveManager* save = SaveManager::Instance()) return save->CurrentChapterNum();
    const BoardManager* board = Board();
    return board ? board->levelId.ChapterNum : 0;
}

int GameManager::CurrentLevel() const {
    if (const LevelLoader* loader = LevelLoader::Instance()) return loader->LevelNumber();
    const BoardManager* board = Board();
    return board ? board->levelId.LevelNum : 0;
}

void GameManager::TellCameraLevelPassed() const {
    if (CameraMan* camera = LoaderCamera()) camera->OnLevelPassed();
}

} // namespace rivulet::game
