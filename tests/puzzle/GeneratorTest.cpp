/*
 * Generates boards from seeds and checks them against the rules that the rest of the puzzle relies
 * on. Where a channel is planted, the tests turn a copy of the board to the planted quarters,
 * flood it with Flood and compare the watered cells with the channel list. The generated board
 * itself stays as dealt, so its roles, pieces and border can still be read. Seeds also pick the
 * board sizes, and SCOPED_TRACE names the seed that failed.
 */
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
        // Fifty seeds pass through all thirty pairings of 1 to 6 columns with 1 to 5 rows; seed 0
        // gives the single-cell board.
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
        // The two extra cells are the source and the outlet, which the channel list leaves out.
        EXPECT_EQ(flow.WateredCount(), static_cast<int>(generated.channel.size()) + 2);

        const Board& board = generated.board;
        // Asserted rather than expected, because the next line dereferences it.
        ASSERT_TRUE(board.SourceIndex());
        const GridPos source = board.PositionOf(*board.SourceIndex());
        const GridPos first = board.PositionOf(generated.channel.front());
        EXPECT_EQ(std::abs(source.x - first.x) + std::abs(source.z - first.z), 1);
        for (int index : generated.channel)
            EXPECT_FALSE(board.IsBorder(board.PositionOf(index)));
    }
}

TEST(Generator, BranchesReachEveryOutletAndLoopsRejoinThroughTees) {
    int everyOutlet = 0;
    for (std::uint64_t seed = 0; seed < 40; ++seed) {
        GeneratorOptions options;
        options.cols = 5 + static_cast<int>(seed % 3);
        options.rows = 5;
        options.outlets = 2;
        options.loops = 1 + static_cast<int>(seed % 2);
        options.wander = 0.3;
        options.fillRatio = 0.0;
        const GeneratedBoard generated = GenerateBoard(options, seed);
        SCOPED_TRACE(testing::Message() << "seed " << seed);

        Board planted = generated.board;
        planted.SetQuarters(generated.plantedQuarters);
        const Flow flow = Flood(planted);
        EXPECT_TRUE(flow.Solved());
        const int outlets = static_cast<int>(flow.outlets.size());
        EXPECT_EQ(flow.WateredCount(), static_cast<int>(generated.channel.size()) + 1 + outlets)
            << "nothing but the channel and its ends holds water";
        // Adds one when both outlets are reached; the total is judged after the loop.
        everyOutlet += outlets == 2;

        int tees = 0;
        for (int index : generated.channel)
            tees += generated.board[index].piece == PieceType::Tee;
        // With one outlet this asks for nothing; with two, at least one tee.
        EXPECT_GE(tees, outlets - 1) << "each branch leaves through a tee";
    }
    // Up to four of the forty seeds may end with a single outlet.
    EXPECT_GE(everyOutlet, 36) << "a branch is left out only when the board has no room for it";
}

TEST(Generator, BorderHoldsOnlyTheSourceAndTheOutlet) {
    GeneratorOptions options;
    options.plantPath = false;
    const Board board = GenerateBoard(options, 9).board;
    int ends = 0;
    for (int index = 0; index < board.CellCount(); ++index) {
        // The border is the ring around the playing cells, and CellCount includes it.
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
