// The scene or level the command line names (`rivulet --scene NAME`, `--level C_L`) is
// opened by the start-up scene as the game opens it: the menu with its camera and sky even on
// a fresh install, and a level as a tap on its menu button opens it, with the same framing,
// the chapter's final view and confetti at its end, and its win in the progress.

#include "game/flow/RealGame.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/ParticleSystem.h"
#include "game/autoplay/Autoplayer.h"
#include "game/camera/CameraMan.h"
#include "game/progress/SaveGameSystem.h"
#include "game/progress/SaveManager.h"
#include "game/scenery/ConfettiController.h"
#include "game/scenes/LevelScene.h"

#include <gtest/gtest.h>
#include <sstream>

namespace {

using namespace rivulet;
using rivulet::testing::RealGame;

// Counted from zero, so the chapter has 15 levels. The same number serves as the index of the last
// level and as the count of levels before it.
constexpr int kLastLevel = 14; // of the first chapter

// A returning player who has reached the first chapter's last level.
void AtTheChaptersLastLevel() {
    game::Saves saves;
    // Indices 0 to 13 get two stars and the push below puts Open at index 14, so the last level is
    // the only one still to be won.
    std::vector<game::LevelStateEnum> states(kLastLevel, game::LevelStateEnum::TwoStars);
    states.push_back(game::LevelStateEnum::Open);
    // The save holds one chapter only. The two chapters expected at the end of the first test can
    // therefore come only from the win.
    saves.ChaptersData = game::ChaptersList{{states, ""}};
    ASSERT_TRUE(game::SaveGameSystem::SaveGame(saves, game::Tags::SAVE_NAME));
}

// Plain copies of the camera's values, so that a framing can still be compared after the game it
// was read from has been destroyed.
struct Framing {
    glm::vec3 position;
    glm::vec3 angles;
    float size;
};

// Needs a main camera, which is dereferenced unchecked, so call it once a scene with a camera is
// open.
Framing FramingNow() {
    const engine::Camera& camera = *engine::Camera::Main();
    return {camera.transform->Position(), camera.transform->EulerAngles(), camera.OrthographicSize()};
}

TEST(StartChoice, ALevelNamedAtStartPlaysAsFromTheMenu) {
    Framing fromMenu{};
    {
        // The block ends this first game before the second one is built. Only the framing,
        // declared outside, is carried over.
        RealGame game;
        AtTheChaptersLastLevel();
        ASSERT_TRUE(game.Boot());
        ASSERT_EQ(game.ActiveScene(), game::MenuScene::kName);
        ASSERT_TRUE(game.Open(0, kLastLevel));
        fromMenu = FramingNow();
    }

    RealGame game;
    AtTheChaptersLastLevel();
    // The choice has to be made before the start-up scene loads, since that scene is what acts on
    // it.
    game::StartupScene::OpenAtStart(game::LevelScene::kName, 0, kLastLevel);
    int levelLoads = 0;
    // Loaded directly instead of through Boot, to leave room for the subscription on the next
    // line. A level that arrived before it would not be counted.
    game.install.world.scenes.LoadNow(game::StartupScene::kName);
    game::LevelLoader::Instance()->LevelSceneLoadedEvent.Subscribe([&] { ++levelLoads; });
    ASSERT_TRUE(game.RunUntil([&] { return game.Playing() && game.Settled(); }));
    EXPECT_EQ(game.ActiveScene(), game::LevelScene::kName);
    EXPECT_EQ(levelLoads, 1) << "the level arrives as after a tap in the menu";
    const Framing fromStart = FramingNow();
    EXPECT_LT(glm::distance(fromStart.position, fromMenu.position), 1e-4f);
    EXPECT_LT(glm::distance(fromStart.angles, fromMenu.angles), 1e-3f);
    EXPECT_NEAR(fromStart.size, fromMenu.size, 1e-4f);

    std::ostringstream report;
    ASSERT_EQ(game::RunAutoplay(game.runner, report, 1), 0);
    EXPECT_NE(report.str().find("Level_0_14 won"), std::string::npos) << report.str();
    // Gives the camera's move to the final view time to finish. The position below is compared
    // with the move's end point, not with a point on the way.
    game.StepSeconds(4.0f);
    const game::LevelLoader& loader = *game::LevelLoader::Instance();
    EXPECT_LT(glm::distance(engine::Camera::Main()->transform->Position(), loader.FinalLevelCameraMoveTo()),
              1e-3f)
        << "the chapter's final view";
    const auto* confetti = game.install.world.FindObjectOfType<game::ConfettiController>();
    ASSERT_NE(confetti, nullptr);
    EXPECT_TRUE(confetti->particleSystem->IsPlaying());
    const auto& progress = game::SaveManager::Instance()->ChaptersData();
    ASSERT_TRUE(progress);
    ASSERT_EQ(progress->size(), 2u) << "the win is recorded and opens the next chapter";
    // The last entry is level 14, saved as Open at the start, so any other state here comes from
    // the win.
    EXPECT_NE(progress->front().LevelsState.back(), game::LevelStateEnum::Open);
}

TEST(StartChoice, TheMenuNamedAtStartOpensEvenOnAFreshInstallWhoseFirstStartStaysDue) {
    RealGame game(RealGame::Install::Fresh);
    game::StartupScene::OpenAtStart(game::MenuScene::kName);
    ASSERT_TRUE(game.Boot());
    EXPECT_EQ(game.ActiveScene(), game::MenuScene::kName);
    game.StepSeconds(2.0f);
    const game::CameraMan& camera = *game::LevelLoader::Instance()->cameraMan();
    // The menu's size is not a fixed number: the constant is scaled by the camera's own rate, so
    // the expectation has to be scaled the same way.
    EXPECT_NEAR(camera.mainCamera->OrthographicSize(), game::CameraMan::kMenuSize * camera.cameraRate(),
                1e-3f);
    EXPECT_TRUE(game::SaveManager::Instance()->FirstStart())
        << "the next plain start still opens the first level";
}

TEST(StartChoice, ALockedLevelNamedAtStartSaysItsWinWillNotBeRecorded) {
    // Declared first, so that it is already listening when the start-up scene and the level write
    // to the log.
    engine::LogCapture log;
    RealGame game(RealGame::Install::Fresh);
    game::StartupScene::OpenAtStart(game::LevelScene::kName, 1, 0);
    game.install.world.scenes.LoadNow(game::StartupScene::kName);
    // The locked level is still opened and can be played. The choice is not refused, only the
    // recording of its win.
    ASSERT_TRUE(game.RunUntil([&] { return game.Playing() && game.Settled(); }));
    EXPECT_TRUE(log.Contains("Level 1_0 is not open yet in this progress: a win there is not recorded"));
}

} // namespace
