// The game's own piece templates in the runtime network against the pure puzzle model: on
// random small boards, once the water has settled, the exits that hold water and the ones
// that spill are those the model computes. The network's own cross-check uses a kit of plain
// pieces; this one guards the templates' exit places and their labels on every shape,
// the screw's long trough and the geyser's pool among them.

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

TEST(RealTemplatesCrossCheck, SettledWaterMatchesThePuzzleModel) {
    for (std::uint64_t seed = 101; seed <= 124; ++seed) {
        rivulet::puzzle::GeneratorOptions options;
        options.cols = 2 + static_cast<int>(seed % 3);
        options.rows = 2 + static_cast<int>((seed / 3) % 3);
        options.plantPath = seed % 3 != 0;
        options.scramble = seed % 4 != 0;
        options.fillRatio = 0.7;
        options.fixedRatio = 0.2;
        options.specialRatio = 0.3;
        const auto generated = rivulet::puzzle::GenerateBoard(options, seed);
        const rivulet::puzzle::Flow expected = rivulet::puzzle::Flood(generated.board);

        WaterScene scene(1.0f / 30.0f);
        scene.board->cellTemplate = rivulet::game::BoardTemplates::InnerCell();
        scene.board->borderCellTemplate = rivulet::game::BoardTemplates::BorderCell();
        ASSERT_TRUE(scene.Load(rivulet::testing::RecordOf(generated.board))) << "seed " << seed;
        scene.StartWater();
        ASSERT_TRUE(scene.Settle()) << "seed " << seed << ": the water never settled";

        EXPECT_EQ(scene.Wet(), ToSet(expected.reached)) << "seed " << seed;
        EXPECT_EQ(scene.Spilling(), ToSet(expected.spills)) << "seed " << seed;
        EXPECT_EQ(scene.Count("exit found"), static_cast<int>(expected.outlets.size())) << "seed " << seed;
        EXPECT_EQ(scene.network->waterAnimsCounter, 0) << "seed " << seed;
    }
}

} // namespace
