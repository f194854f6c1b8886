// `rivulet --screenshot shot.png --level 0_6 --frames N`, run for real and offscreen: the
// level comes in as from the menu, dry once the fader has cleared, and 400 frames later
// the board shows water in its first channels. Runs when RIVULET_EXECUTABLE names the
// executable (the CTest level_screenshot_... sets it); skipped otherwise.

#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/render/Image.h"
#include "engine/render/Screen.h"
#include "game/board/BoardManager.h"
#include "game/flow/RealGame.h"
#include "game/scenes/GameScenes.h"
#include "game/scenes/LevelScene.h"
#include "game/scenes/LevelStandIn.h"
#include "support/TestWorld.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <set>
#include <unistd.h>

namespace {

using namespace rivulet;

constexpr glm::ivec2 kSize{960, 540};
// A level of the first chapter whose board is large enough for its first channels to show.
constexpr int kChapter = 0;
constexpr int kLevel = 6;

struct Rect {
    glm::ivec2 min{1 << 30};
    glm::ivec2 max{-(1 << 30)};
};

// The fader has cleared, and the water has not started yet.
constexpr int kDryFrame = 160;
constexpr int kWetFrame = kDryFrame + 400;

// Where the board's cells land on a picture of kSize, as the game frames the level.
Rect BoardOnScreen() {
    engine::Screen::SetSize(kSize);
    Rect rect;
    {
        rivulet::testing::RealGame game(rivulet::testing::RealGame::Install::Fresh);
        game::StartupScene::OpenAtStart(game::LevelScene::kName, kChapter, kLevel);
        game.install.world.scenes.LoadNow(game::StartupScene::kName);
        if (!game.RunUntil([&] { return game.Playing() && game.Settled(); })) return rect;
        const engine::Camera* camera = engine::Camera::Main();
        for (const auto& cell : game::BoardManager::Instance()->boardCellList) {
            const glm::vec3 at = camera->WorldToScreenPoint(cell->transform.Position());
            rect.min = glm::min(rect.min, glm::ivec2(at));
            rect.max = glm::max(rect.max, glm::ivec2(at));
        }
    }
    engine::Screen::SetSize({1280, 720});
    return rect;
}

bool Shoot(const std::string& executable, const std::filesystem::path& file, int frames) {
    // A data folder of its own: a game the developer is playing holds the default one.
    const std::string command = executable + " --screenshot " + file.string() + " --data-dir " +
                                (file.parent_path() / "data").string() + " --level " +
                                std::to_string(kChapter) + "_" + std::to_string(kLevel) + " --size " +
                                std::to_string(kSize.x) + "x" + std::to_string(kSize.y) + " --frames " +
                                std::to_string(frames) + " > /dev/null 2>&1";
    return std::system(command.c_str()) == 0;
}

bool Watery(glm::u8vec4 pixel) {
    return pixel.z > pixel.x + 50 && pixel.y > pixel.x + 40;
}

TEST(LevelScreenshot, WaterRisesOnTheBoard) {
    const char* executable = std::getenv("RIVULET_EXECUTABLE");
    if (!executable) GTEST_SKIP() << "RIVULET_EXECUTABLE is not set";
    // A folder of this run's own: its data folder is held while the game runs, and another
    // checkout's tests may be taking the same pictures at the same moment.
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("rivulet-level-screenshot-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    ASSERT_TRUE(Shoot(executable, folder / "dry.png", kDryFrame));
    ASSERT_TRUE(Shoot(executable, folder / "wet.png", kWetFrame));
    const engine::Result<engine::Image> dry = engine::Image::Load(folder / "dry.png");
    const engine::Result<engine::Image> wet = engine::Image::Load(folder / "wet.png");
    ASSERT_TRUE(dry && wet);
    ASSERT_EQ(dry.value().width, kSize.x);

    const Rect board = BoardOnScreen();
    ASSERT_LT(board.min.x, board.max.x);
    int changed = 0;
    int waterBefore = 0;
    int waterAfter = 0;
    std::set<uint32_t> colours;
    for (int y = board.min.y; y <= board.max.y; ++y)
        for (int x = board.min.x; x <= board.max.x; ++x) {
            const glm::ivec4 a(dry.value().At(x, y));
            const glm::ivec4 b(wet.value().At(x, y));
            if (std::abs(a.x - b.x) + std::abs(a.y - b.y) + std::abs(a.z - b.z) > 40) ++changed;
            waterBefore += Watery(dry.value().At(x, y));
            waterAfter += Watery(wet.value().At(x, y));
            colours.insert(static_cast<uint32_t>(a.x / 16 << 8 | a.y / 16 << 4 | a.z / 16));
        }
    EXPECT_GT(colours.size(), 8u) << "the dry board is drawn, not an empty frame";
    EXPECT_GT(changed, 1500) << "the board changed over 400 frames";
    EXPECT_LT(waterBefore, 50) << "no water before it starts";
    EXPECT_GT(waterAfter, waterBefore + 600) << "water shows in the first channel";
    std::filesystem::remove_all(folder);
}

} // namespace
