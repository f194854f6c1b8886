#include "game/puzzle/Solver.h"

#include "game/puzzle/Flow.h"
#include "game/puzzle/Generator.h"
#include "game/puzzle/Orientations.h"

#include "puzzle/BoardFixture.h"

#include <gtest/gtest.h>

#include <climits>
#include <vector>

namespace rivulet::puzzle {
namespace {

using test::MakeBoard;
using test::OutletEast;
using test::SourceWest;

// Fewest taps over every orientation of every turnable piece; INT_MAX when none wins.
int BruteForceFewestTurns(const Board& board) {
    std::vector<int> turnable;
    for (int index = 0; index < board.CellCount(); ++index)
        if (board.CanTurn(index)) turnable.push_back(index);
    int best = INT_MAX;
    Board trial = board;
    std::vector<int> taps(turnable.size(), 0);
    while (true) {
        int turns = 0;
        for (std::size_t i = 0; i < turnable.size(); ++i) {
            trial[turnable[i]].quarter = NormalQuarter(board[turnable[i]].quarter + taps[i]);
            turns += taps[i];
        }
        if (turns < best && Flood(trial).Solved()) best = turns;
        std::size_t digit = 0;
        while (digit < taps.size() && ++taps[digit] == kSideCount)
            taps[digit++] = 0;
        if (digit == taps.size()) break;
    }
    return best;
}

void ExpectWinningAnswer(const Board& board, const SolveResult& result) {
    ASSERT_EQ(result.status, SolveStatus::Solved);
    Board answer = board;
    answer.SetQuarters(result.quarters);
    EXPECT_TRUE(Flood(answer).Solved());
    EXPECT_EQ(CountTurns(board, result.quarters), result.turns);
}

TEST(Solver, TurnsOnlyWhatTheWaterNeedsAndTakesTheCheaperHalfOfAStraight) {
    // The straight at (0, 0) stands along z: one tap or three give the same channel.
    // The corner at (0, 1) is dry in the answer and must not be turned.
    const Board board = MakeBoard(2, 2,
                                  {SourceWest(0),
                                   OutletEast(2, 0),
                                   {{0, 0}, PieceType::Straight, 0},
                                   {{1, 0}, PieceType::Straight, 3},
                                   {{0, 1}, PieceType::Corner, 2}});
    const SolveResult result = Solve(board);
    ExpectWinningAnswer(board, result);
    EXPECT_EQ(result.turns, 1);
    EXPECT_EQ(result.quarters[static_cast<std::size_t>(board.IndexOf({0, 1}))], 2);
}

TEST(Solver, FixedPiecesStayAndForceTheDetour) {
    // A fixed straight across the direct row blocks it; the water must go round through row 1.
    const Board board = MakeBoard(3, 2,
                                  {SourceWest(0),
                                   OutletEast(3, 0),
                                   {{0, 0}, PieceType::Corner, 0},
                                   {{1, 0}, PieceType::StraightFixed, 0},
                                   {{2, 0}, PieceType::Corner, 0},
                                   {{0, 1}, PieceType::Corner, 0},
                                   {{1, 1}, PieceType::Straight, 0},
                                   {{2, 1}, PieceType::Corner, 0}});
    const SolveResult result = Solve(board);
    ExpectWinningAnswer(board, result);
    EXPECT_EQ(result.quarters[static_cast<std::size_t>(board.IndexOf({1, 0}))], 0);
    EXPECT_EQ(result.turns, BruteForceFewestTurns(board));
}

TEST(Solver, ReportsUnsolvableBoardsAndBudgetsTooSmall) {
    const Board blocked = MakeBoard(2, 1,
                                    {SourceWest(0),
                                     OutletEast(2, 0),
                                     {{0, 0}, PieceType::CornerFixed, 0},
                                     {{1, 0}, PieceType::Straight, 0}});
    EXPECT_EQ(Solve(blocked).status, SolveStatus::Unsolvable);
    EXPECT_FALSE(Solve(blocked).HasAnswer());
    EXPECT_EQ(Solve(Board(2, 2)).status, SolveStatus::Unsolvable) << "no source";

    const Board twoTaps = MakeBoard(2, 1,
                                    {SourceWest(0),
                                     OutletEast(2, 0),
                                     {{0, 0}, PieceType::Straight, 2},
                                     {{1, 0}, PieceType::Straight, 0}});
    EXPECT_EQ(Solve(twoTaps).turns, 2);
    EXPECT_EQ(Solve(twoTaps, {.maxTurns = 1}).status, SolveStatus::Unsolvable);
    EXPECT_EQ(Solve(twoTaps, {.maxTurns = 2}).status, SolveStatus::Solved);
}

TEST(Solver, GivesUpAtTheStepLimitAndSaysSo) {
    GeneratorOptions options;
    options.cols = 6;
    options.rows = 6;
    const Board board = GenerateBoard(options, 7).board;
    const SolveResult result = Solve(board, {.maxSteps = 1});
    EXPECT_EQ(result.status, SolveStatus::GaveUp);
}

TEST(Solver, MatchesBruteForceOnRandomSmallBoards) {
    // Planted boards are solvable; unplanted ones are often not. Both must agree with an
    // exhaustive search over every orientation.
    for (std::uint64_t seed = 1; seed <= 40; ++seed) {
        GeneratorOptions options;
        options.cols = 2 + static_cast<int>(seed % 2);
        options.rows = 2 + static_cast<int>((seed / 2) % 2);
        options.plantPath = seed % 3 != 0;
        options.fillRatio = 0.7;
        options.fixedRatio = 0.2;
        options.specialRatio = 0.3;
        const Board board = GenerateBoard(options, seed).board;
        const int expected = BruteForceFewestTurns(board);
        const SolveResult result = Solve(board);
        SCOPED_TRACE(testing::Message() << "seed " << seed);
        if (expected == INT_MAX) {
            EXPECT_EQ(result.status, SolveStatus::Unsolvable);
        } else {
            ExpectWinningAnswer(board, result);
            EXPECT_EQ(result.turns, expected);
        }
    }
}

TEST(Orientations, CountTurnsRefusesToMoveWhatCannotTurn) {
    const Board board =
        MakeBoard(2, 1, {SourceWest(0), {{0, 0}, PieceType::CornerFixed, 1}, {{1, 0}, PieceType::Corner, 1}});
    std::vector<int> quarters = board.Quarters();
    quarters[static_cast<std::size_t>(board.IndexOf({1, 0}))] = 0;
    EXPECT_EQ(CountTurns(board, quarters), 3);
    quarters[static_cast<std::size_t>(board.IndexOf({0, 0}))] = 2;
    EXPECT_EQ(CountTurns(board, quarters), -1);
    EXPECT_EQ(CountTurns(board, {}), -1);
}

} // namespace
} // namespace rivulet::puzzle
