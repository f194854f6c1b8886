#include "game/puzzle/Generator.h"

#include "game/puzzle/Flow.h"

#include <gtest/gtest.h>

namespace rivulet::puzzle {
namespace {

TEST(Generator, SameSeedSameBoardAndSeedsDiffer) {
    GeneratorOptions options;
    options.cols = 5;
    options.rows = 4;
    EXPECT_EQ(GenerateBoard(options, 42).board, GenerateBoard(options, 42).board);
    EXPECT_NE(GenerateBoard(options, 42).board, GenerateBoard(options, 43).board);
}

TEST(Generator, PlantedChannelWinsAndRunsFromSourceToOutlet) {
    for (std::uint64_t seed = 0; seed < 50; ++seed) {
        GeneratorOptions options;
        options.cols = 1 + static_cast<int>(seed % 6);
        options.rows = 1 + static_cast<int>(seed % 5);
        options.fixedRatio = 0.3;
        options.specialRatio = 0.5;
        const GeneratedBoard generated = GenerateBoard(options, seed);
        SCOPED_TRACE(testing::Message() << "seed " << seed);

        Board planted = generated.board;
        planted.SetQuarters(generated.plantedQuarters);
        const Flow flow = Flood(planted);
        EXPECT_TRUE(flow.Solved());
        EXPECT_EQ(flow.WateredCount(), static_cast<int>(generated.channel.size()) + 2);

        const Board& board = generated.board;
        ASSERT_TRUE(board.SourceIndex());
        const GridPos source = board.PositionOf(*board.SourceIndex());
        const GridPos first = board.PositionOf(generated.channel.front());
        EXPECT_EQ(std::abs(source.x - first.x) + std::abs(source.z - first.z), 1);
        for (int index : generated.channel)
            EXPECT_FALSE(board.IsBorder(board.PositionOf(index)));
    }
}

TEST(Generator, BorderHoldsOnlyTheSourceAndTheOutlet) {
    GeneratorOptions options;
    options.plantPath = false;
    const Board board = GenerateBoard(options, 9).board;
    int ends = 0;
    for (int index = 0; index < board.CellCount(); ++index) {
        if (!board.IsBorder(board.PositionOf(index))) continue;
        if (board[index].piece != PieceType::Empty) {
            ++ends;
            EXPECT_NE(board[index].role, CellRole::Regular);
        }
    }
    EXPECT_EQ(ends, 2);
}

} // namespace
} // namespace rivulet::puzzle
