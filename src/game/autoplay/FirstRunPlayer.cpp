#include "game/autoplay/FirstRunPlayer.h"

#include "engine/app/HeadlessRunner.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "game/autoplay/Autoplayer.h"
#include "game/flow/LevelLoader.h"
#include "game/flow/SceneController.h"
#include "game/progress/SaveManager.h"
#include "game/rules/GameManager.h"
#include "game/scenes/StartupScene.h"

namespace rivulet::game {
namespace {

// Game time the first level may take to become playable before autoplay gives it up.
constexpr float kFirstLevelTimeout = 60.0f;

} // namespace

bool FirstRunLevelPlayable() {
    const GameManager* session = GameManager::Instance();
    const SceneController* controller = SceneController::Instance();
    return session && session->gameRunning() && controller && !controller->isFading();
}

int AutoplayFirstRun(engine::HeadlessRunner& runner, std::ostream& out, AutoplayWay way) {
    engine::World& world = runner.GetWorld();
    if (!StartupScene::IsLoaded(world)) world.scenes.LoadNow(StartupScene::kName);
    const SaveManager* progress = SaveManager::Instance();
    const LevelLoader* loader = LevelLoader::Instance();
    if (!progress || !loader) {
        engine::Log::Error("Autoplay: the start-up scene did not open");
        return 1;
    }
    if (!progress->FirstStart()) {
        engine::Log::Error("Autoplay without a level plays a fresh install's first run, and this data folder "
                           "has been played before; name a level or use an empty data folder");
        return 2;
    }
    // The first level's play begins while the screen is still fading in.
    runner.RunUntil(FirstRunLevelPlayable, static_cast<int>(kFirstLevelTimeout / runner.FrameSeconds()));
    // The first start opens level 0 of the current chapter, 0 on a fresh install.
    const int chapter = progress->CurrentChapterNum();
    const int levels = chapter < loader->TotalChaptersCount()
                           ? loader->chaptersAsset.Chapters[static_cast<size_t>(chapter)].levelsCount
                           : 1;
    return RunAutoplay(runner, out, levels, way);
}

} // namespace rivulet::game
