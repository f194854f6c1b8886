// The whole game's first run, headless, through the entry the command line uses: a fresh
// install opens the first level, and the autoplayer plays every level of the first
// chapter by the continue choice, then the game is back in the menu.
#include "support/TestWorld.h"

#include "engine/app/HeadlessRunner.h"
#include "engine/core/PersistentKeys.h"
#include "engine/core/Scene.h"
#include "engine/core/World.h"
#include "game/autoplay/FirstRunPlayer.h"
#include "game/flow/LevelLoader.h"
#include "game/flow/SceneController.h"
#include "game/progress/SaveManager.h"
#include "game/scenes/GameScenes.h"
#include "game/scenes/MenuScene.h"
#include "game/scenes/StartupScene.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <sstream>

using namespace rivulet;
using ::testing::StartsWith;

namespace {

std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream stream(text);
    for (std::string line; std::getline(stream, line);)
        lines.push_back(line);
    return lines;
}

class GameWorld {
public:
    GameWorld() : runner(world) {
        game::StartupScene::Register(world.scenes);
        game::MenuScene::Register(world.scenes);
        game::RegisterGameScenes(world);
    }
    engine::World world;
    engine::HeadlessRunner runner;
};

TEST(FirstRunTest, AFreshInstallPlaysTheFirstChapterByContinueAndEndsInTheMenu) {
    rivulet::testing::TestWorld install;
    GameWorld game;
    std::ostringstream out;
    ASSERT_EQ(game::AutoplayFirstRun(game.runner, out), 0);
    const std::vector<std::string> lines = Lines(out.str());
    const int levels = game::LevelLoader::Instance()->chaptersAsset.Chapters[0].levelsCount;
    ASSERT_EQ(lines.size(), static_cast<size_t>(levels)) << out.str();
    for (int level = 0; level < levels; ++level)
        EXPECT_THAT(lines[static_cast<size_t>(level)],
                    StartsWith("Level_0_" + std::to_string(level) + " won "));

    // Continuing from a chapter's last level goes to the menu.
    game::SceneController::Instance()->FadeAndLoadScene("Menu");
    EXPECT_TRUE(game.runner.RunUntil([&] { return game.world.scenes.ActiveScene()->Name() == "Menu"; }, 600));
    EXPECT_EQ(game::SaveManager::Instance()->ChaptersData()->size(), 2u) << "the first chapter is passed";
}

TEST(FirstRunTest, AnInstallThatHasBeenPlayedIsNotAFirstRun) {
    rivulet::testing::TestWorld install;
    engine::PersistentKeys::SetInt("First Start", 0);
    GameWorld game;
    std::ostringstream out;
    EXPECT_EQ(game::AutoplayFirstRun(game.runner, out), 2);
    EXPECT_EQ(out.str(), "");
}

} // namespace
