#pragma once
// Knows which level is being played and hands out what follows from that choice: the
// level's record and scenery, the chapter facts, and the game's two scene changes (menu to
// level, level back to menu). The current chapter itself is SaveManager's
// CurrentChapterNum; the loader keeps only the level number.
//
// Names, chapter and level in plain decimal from 0: the level record "Level_2_10", its
// scenery template "Levels_environments/level_2_10".
//
// A level whose record is missing or malformed is never opened: the switch goes to the
// menu instead, the player sees a short notice, and the log has the reason.
//
// One instance lives for the whole run in the start-up scene; a second one destroys its
// own object. It must start before the scene controller, which asks its loading hook at
// the very first start (kExecutionOrder).
//
// Sections: instance and settings, chapter facts, scene changes, hooks, the back key.

#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "engine/core/Template.h"
#include "game/core/ChaptersAsset.h"
#include "game/core/LevelAsset.h"

#include <glm/glm.hpp>
#include <optional>
#include <string>

namespace rivulet::engine {
class Transform;
}

namespace rivulet::game {

class CameraMan;

class LevelLoader : public engine::Behaviour {
public:
    static constexpr int kExecutionOrder = -500;
    int ExecutionOrder() const override { return kExecutionOrder; }

    // ---- instance and settings ----
    // Null until one is created and after it is destroyed.
    static LevelLoader* Instance();

    // The camera controller; taken from the scene controller at Start.
    CameraMan* cameraMan() const { return cameraMan_.get(); }
    void SetCameraMan(CameraMan* camera);
    // The chapter list (levels per chapter, final-level camera views).
    ChaptersAsset chaptersAsset;
    // Raised after a switch has loaded the menu, and the level scene.
    engine::Event<> MenuLoadedEvent;
    engine::Event<> LevelSceneLoadedEvent;
    // Seconds between a request to change scene and the start of the fade.
    float delayBeforeLoad = 0.3f;

    // The scenery template of the current level, found while the level scene loads; null
    // when the level has none.
    const engine::ObjectTemplate* environment() const { return environment_ ? &*environment_ : nullptr; }
    void SetEnvironment(const engine::ObjectTemplate* scenery);
    // The current level, from 0, within the current chapter.
    int LevelNumber() const { return levelNumber_; }
    void SetLevelNumber(int level) { levelNumber_ = level; }

    // ---- chapter facts (the current chapter is SaveManager's) ----
    int TotalChaptersCount() const;
    int ChaptersCount() const { return TotalChaptersCount(); }
    // The current chapter: SaveManager's, or 0 without one.
    int CurrentChapterNum() const;
    // Levels in the current chapter; 0 when the chapter list does not have it.
    int CurrentLevelsCount() const;
    bool IsLastLevelAtChapter() const;
    bool IsTheFinalOfAChapter() const { return IsLastLevelAtChapter(); }
    glm::vec3 FinalLevelCameraMoveTo() const;
    // The current level's record, read once per level start: the loading hook stages it
    // before the level scene is built, and the board installs that copy. Asked before the
    // hook (or for another level since), it is read and staged here. Null when it is
    // missing or malformed (the reason is logged as an error).
    const LevelAsset* Level() const;

    // ---- scene changes ----
    // Stores the level and chapter, zooms the camera out behind the clouds, and after
    // delayBeforeLoad asks for the level scene. The button is where the zoom starts from.
    void StartLevel(engine::Transform* levelButton, int chapterNum, int levelNum);
    // Zooms out behind the clouds and after delayBeforeLoad asks for the menu.
    void BackToMenu();
    // On the first start of an install only: level 0 of chapter 0, then the level scene.
    void FirstStartScene();
    engine::Routine LoadScene(float delay);
    engine::Routine LoadMenu(float delay);

    // ---- hooks (subscribed to the scene controller at Start) ----
    // For the level scene: checks the level's record (sending the switch to the menu
    // when it cannot be read) and finds its scenery; for any other scene it ends at once.
    engine::Routine OnSceneLoadingInProgress(std::string sceneName);
    void LoadEnvironment();
    engine::Routine LoadEnvironmentFromTemplate();
    // Tells the camera, then raises MenuLoadedEvent or LevelSceneLoadedEvent.
    void AfterSceneLoad(const std::string& sceneName);

    // What the player reads when a level cannot be opened.
    static constexpr const char* kLevelMissingNotice = "This level could not be opened.";

protected:
    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    // Whether the current level's record can be read; logs and tells the player when not.
    bool CanOpenCurrentLevel() const;
    void OnBackKey();

    // Reads the current level's record afresh and keeps it as the staged one.
    const LevelAsset* StageLevel() const;

    struct StagedLevel {
        int chapter = 0;
        int level = 0;
        std::optional<LevelAsset> record; // none: it could not be read
    };
    mutable std::optional<StagedLevel> staged_;

    engine::Ref<CameraMan> cameraMan_;
    std::optional<engine::ObjectTemplate> environment_;
    int levelNumber_ = 0;
    bool subscribed_ = false;
};

} // namespace rivulet::game
