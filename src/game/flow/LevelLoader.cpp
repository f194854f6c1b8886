/*
 * Carries a chosen level through a scene change. StartLevel or FirstStartScene stores the level
 * and chapter, and a delayed routine asks the SceneController for the game scene. The controller
 * then calls back twice: OnSceneLoadingInProgress stages the level's record and finds its scenery,
 * and AfterSceneLoad informs the camera and raises an event. Both callbacks depend on Start having
 * subscribed. Level() hands out the staged record, which counts as current while both its chapter
 * and its level number still match.
 */
#include "game/flow/LevelLoader.h"

#include "engine/app/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/core/Scene.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "game/camera/CameraMan.h"
#include "game/core/ManagerInstance.h"
#include "game/core/RecordNames.h"
#include "game/flow/PlayerNotice.h"
#include "game/flow/SceneController.h"
#include "game/progress/SaveManager.h"
#include "game/progress/Tags.h"
#include "game/rules/GameManager.h"

namespace rivulet::game {
namespace {

ManagerInstance<LevelLoader> instance;

// Null for an index outside the list, so callers can fall back to 0 or a zero vector. With three
// chapters, 0 to 2 give an entry while -1 and 3 give null.
const ChapterStruct* ChapterAt(const ChaptersAsset& chapters, int chapter) {
    if (chapter < 0 || static_cast<size_t>(chapter) >= chapters.Chapters.size()) return nullptr;
    return &chapters.Chapters[static_cast<size_t>(chapter)];
}

} // namespace

// ---- instance and settings ----

LevelLoader* LevelLoader::Instance() {
    return instance.get();
}

void LevelLoader::Awake() {
    instance.Claim(this);
}

void LevelLoader::OnDestroy() {
    instance.Release(this);
}

void LevelLoader::Start() {
    // A level scene opened on its own (without the start-up scene) runs without scene
    // changes.
    if (GameManager::Instance()) return;
    SceneController* controller = SceneController::Instance();
    // Without a controller nothing is subscribed and subscribed_ stays false, so OnDisable has
    // nothing to undo.
    if (!controller) return;
    cameraMan_ = controller->cameraMan.get();
    controller->AfterSceneLoad.Subscribe(this, &LevelLoader::AfterSceneLoad);
    controller->SceneLoadingInProgressEvent.Subscribe(this, &LevelLoader::OnSceneLoadingInProgress);
    subscribed_ = true;
}

void LevelLoader::OnDisable() {
    if (!subscribed_) return;
    // The flag is cleared before the controller is looked up: if the controller is already gone
    // there is nothing left to unsubscribe from, and a second call ends at the first test.
    subscribed_ = false;
    SceneController* controller = SceneController::Instance();
    if (!controller) return;
    controller->AfterSceneLoad.Unsubscribe(this, &LevelLoader::AfterSceneLoad);
    controller->SceneLoadingInProgressEvent.Unsubscribe(this, &LevelLoader::OnSceneLoadingInProgress);
}

void LevelLoader::SetCameraMan(CameraMan* camera) {
    cameraMan_ = camera;
}

// Keeps its own copy of the template. Null clears the old one, so a level without scenery does not
// inherit the previous level's. Either way, a pointer taken earlier from environment() must not be
// relied on afterwards.
void LevelLoader::SetEnvironment(const engine::ObjectTemplate* scenery) {
    if (scenery)
        environment_ = *scenery;
    else
        environment_.reset();
}

// ---- chapter facts ----

int LevelLoader::TotalChaptersCount() const {
    return static_cast<int>(chaptersAsset.Chapters.size());
}

int LevelLoader::CurrentChapterNum() const {
    const SaveManager* progress = SaveManager::Instance();
    return progress ? progress->CurrentChapterNum() : 0;
}

int LevelLoader::CurrentLevelsCount() const {
    const ChapterStruct* chapter = ChapterAt(chaptersAsset, CurrentChapterNum());
    return chapter ? chapter->levelsCount : 0;
}

bool LevelLoader::IsLastLevelAtChapter() const {
    // Level numbers start at 0: in a chapter of 12 levels, number 11 is the last, as 11 + 1 == 12.
    // An unknown chapter counts 0 levels, so level 0 gives 1 == 0 and is not the last.
    return levelNumber_ + 1 == CurrentLevelsCount();
}

glm::vec3 LevelLoader::FinalLevelCameraMoveTo() const {
    const ChapterStruct* chapter = ChapterAt(chaptersAsset, CurrentChapterNum());
    return chapter ? chapter->finalLevelCameraPos : glm::vec3(0.0f);
}

const LevelAsset* LevelLoader::Level() const {
    // Both numbers are compared because either can change without the loader staging anything:
    // SetLevelNumber moves the level, and the chapter is held by SaveManager.
    const bool current = staged_ && staged_->chapter == CurrentChapterNum() && staged_->level == levelNumber_;
    if (!current) return StageLevel();
    // A failed read is remembered too: asking again for the same level returns null without
    // another read or another log entry.
    return staged_->record ? &*staged_->record : nullptr;
}

const LevelAsset* LevelLoader::StageLevel() const {
    // The entry is written with an empty record before the read, so both error returns below leave
    // a remembered failure. This also drops the previous record, so pointers handed out earlier by
    // Level() end here.
    staged_ = StagedLevel{CurrentChapterNum(), levelNumber_, std::nullopt};
    const std::string name = LevelRecordName(staged_->chapter, staged_->level);
    auto loaded = engine::Resources::LoadRecord<LevelAsset>(name);
    if (!loaded) {
        engine::Log::Error("The level record \"" + name + "\" cannot be read: " + loaded.error().message);
        return nullptr;
    }
    // A read can succeed and still find no record, which is logged as missing, apart from the
    // unreadable case above.
    if (!loaded.value()) {
        engine::Log::Error("The level record \"" + name + "\" is missing");
        return nullptr;
    }
    staged_->record = std::move(*loaded.value());
    return &*staged_->record;
}

// ---- scene changes ----

void LevelLoader::StartLevel(engine::Transform* levelButton, int chapterNum, int levelNum) {
    // Level and chapter are stored before the routine starts, because the loading hook later
    // builds the record and scenery names from them. Without a SaveManager the chapter is not kept
    // and reads as 0.
    levelNumber_ = levelNum;
    if (SaveManager* progress = SaveManager::Instance()) progress->SetCurrentChapterNum(chapterNum);
    if (CameraMan* camera = cameraMan_.get()) camera->BeforeLoadLevel(levelButton);
    StartRoutine(LoadScene(delayBeforeLoad));
}

void LevelLoader::BackToMenu() {
    if (CameraMan* camera = cameraMan_.get()) camera->BeforeBackToMenu();
    StartRoutine(LoadMenu(delayBeforeLoad));
}

void LevelLoader::FirstStartScene() {
    SaveManager* progress = SaveManager::Instance();
    // Ends here on later starts, so the saved chapter is not reset to 0.
    if (!progress || !progress->FirstStart()) return;
    levelNumber_ = 0;
    progress->SetCurrentChapterNum(0);
    StartRoutine(LoadScene(delayBeforeLoad));
}

engine::Routine LevelLoader::LoadScene(float delay) {
    co_await engine::Seconds{delay};
    // The controller is looked up after the wait, not before, so a pointer is not held across
    // frames in which it could be destroyed.
    if (SceneController* controller = SceneController::Instance())
        controller->FadeAndLoadScene(std::string(Tags::SCENE_GAME));
}

engine::Routine LevelLoader::LoadMenu(float delay) {
    co_await engine::Seconds{delay};
    if (SceneController* controller = SceneController::Instance())
        controller->FadeAndLoadScene(std::string(Tags::SCENE_MENU));
}

// ---- hooks ----

engine::Routine LevelLoader::OnSceneLoadingInProgress(std::string sceneName) {
    if (sceneName != Tags::SCENE_GAME) co_return;
    // The check comes before the scenery lookup: a level without a readable record redirects the
    // switch to the menu and ends here, leaving the environment untouched.
    if (!CanOpenCurrentLevel()) {
        if (SceneController* controller = SceneController::Instance())
            controller->RedirectLoad(std::string(Tags::SCENE_MENU));
        co_return;
    }
    co_await LoadEnvironmentFromTemplate();
}

bool LevelLoader::CanOpenCurrentLevel() const {
    // Each start of a level reads its record afresh, once.
    if (StageLevel()) return true;
    engine::Log::Error("Level " + std::to_string(levelNumber_) + " of chapter " +
                       std::to_string(CurrentChapterNum()) + " cannot be played; opening the menu instead");
    PlayerNotice::Show(kLevelMissingNotice);
    return false;
}

void LevelLoader::LoadEnvironment() {
    StartRoutine(LoadEnvironmentFromTemplate());
}

engine::Routine LevelLoader::LoadEnvironmentFromTemplate() {
    // Scenery templates are built in code and found by name, so the lookup is ready in
    // the frame it starts; the hook still awaits this routine, so a source that takes
    // frames can replace the lookup without touching the scene change.
    const std::string name = LevelEnvironmentName(CurrentChapterNum(), levelNumber_);
    // A name with no template clears the environment through SetEnvironment's null case.
    SetEnvironment(engine::Templates::Find(name));
    co_return;
}

void LevelLoader::AfterSceneLoad(const std::string& sceneName) {
    // The camera is told first, so listeners of the two events run after it has handled the new
    // scene. A scene that is neither menu nor game raises no event.
    if (CameraMan* camera = cameraMan_.get()) camera->AfterLevelLoad(sceneName);
    if (sceneName == Tags::SCENE_MENU)
        MenuLoadedEvent.Raise();
    else if (sceneName == Tags::SCENE_GAME)
        LevelSceneLoadedEvent.Raise();
}

// ---- the back key ----

void LevelLoader::Update() {
    if (engine::Input::BackPressedThisFrame()) OnBackKey();
}

void LevelLoader::OnBackKey() {
    const engine::Scene* active = gameObject->GetWorld().scenes.ActiveScene();
    if (!active) return;
    // While a switch is under way the key means what it will mean in the scene coming in:
    // on the way into a level it leads back out, on the way to the menu it is already done.
    const SceneController* controller = SceneController::Instance();
    const bool switching = controller && controller->Switching();
    const std::string scene = switching ? controller->SwitchTarget() : active->Name();
    if (scene == Tags::SCENE_GAME) {
        // The session gets the key only once its scene has settled. During a switch into the
        // level, or with no session at all, the key goes straight to BackToMenu.
        GameManager* session = GameManager::Instance();
        if (session && !switching)
            session->OnClickBackButton();
        else
            BackToMenu();
    } else if (scene == Tags::SCENE_MENU && !switching) {
        // Quitting needs the menu to be settled; pressed on the way to the menu, the key does
        // nothing.
        engine::Application::Quit();
    }
}

} // namespace rivulet::game
