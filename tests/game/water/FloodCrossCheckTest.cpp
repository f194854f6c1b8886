// The runtime's water against the pure puzzle model: on many random boards, once the flow has
// settled, the exits that hold water, the ones that spill and the outlets reached are those
// the model computes.

#include "game/water/WaterKit.h"

#include "game/board/BoardManager.h"
#include "game/puzzle/Flow.h"
#include "game/puzzle/Generator.h"
#include "game/scenes/BoardTemplates.h"
#include "game/water/ConnectionManager.h"

#include <gtest/gtest.h>

namespace {

using rivulet::testing::ToSet;
using rivulet::testing::WaterScene;

std::string Describe(const WaterScene::ExitSet& exits) {
    std::string text;
    for (const auto& [cell, side] : exits)
        text += " (" + std::to_string(cell) + "," + std::to_string(side) + ")";
    return text.empty() ? " none" : text;
}

// The pieces a board is built from: the test kit's, or the game's own models.
enum class Pieces { Kit, Game };

void CrossCheck(Pieces pieces, std::uint64_t firstSeed, std::uint64_t lastSeed) {
    for (std::uint64_t seed = firstSeed; seed <= lastSeed; ++seed) {
        rivulet::puzzle::GeneratorOptions options;
        options.cols = 2 + static_cast<int>(seed % 4);
        options.rows = 2 + static_cast<int>((seed / 4) % 3);
        options.plantPath = seed % 4 != 0;
        options.scramble = seed % 5 != 0;
        options.fillRatio = 0.5 + 0.1 * static_cast<double>(seed % 6);
        options.fixedRatio = 0.15;
        options.specialRatio = 0.2;
        const auto generated = rivulet::puzzle::GenerateBoard(options, seed);
        const rivulet::puzzle::Flow expected = rivulet::puzzle::Flood(generated.board);

        WaterScene scene(1.0f / 30.0f);
        if (pieces == Pieces::Game) {
            scene.board->cellTemplate = rivulet::game::BoardTemplates::InnerCell();
            scene.board->borderCellTemplate = rivulet::game::BoardTemplates::BorderCell();
        }
        ASSERT_TRUE(scene.Load(rivulet::testing::RecordOf(generated.board))) << "seed " << seed;
        scene.StartWater();
        ASSERT_TRUE(scene.Settle()) << "seed " << seed << ": the water never settled";

        EXPECT_EQ(scene.Wet(), ToSet(expected.reached))
            << "seed " << seed << "\n  runtime:" << Describe(scene.Wet())
            << "\n  model:  " << Describe(ToSet(expected.reached));
        EXPECT_EQ(scene.Spilling(), ToSet(expected.spills)) << "seed " << seed;
        EXPECT_EQ(scene.Count("exit found"), static_cast<int>(expected.outlets.size())) << "seed " << seed;
        EXPECT_EQ(scene.Count("fall on"), static_cast<int>(expected.spills.size())) << "seed " << seed;
        EXPECT_EQ(scene.network->waterAnimsCounter, 0) << "seed " << seed;
    }
}

TEST(FloodCrossCheck, SettledWaterMatchesThePuzzleModel) {
    CrossCheck(Pieces::Kit, 1, 60);
}

TEST(FloodCrossCheck, TheGamesOwnPiecesAgreeWithThePuzzleModel) {
    CrossCheck(Pieces::Game, 101, 140);
}

} // namespace
