/*
 * Checks the solver's answers, its limits and its route counts, on hand-made boards and on
 * generated ones. Small boards are compared with an exhaustive search: EveryTurning walks through
 * the orientations, and the two brute-force helpers flood each one to find the fewest taps or to
 * collect distinct winning layouts. Where exhaustion is out of reach, ExpectWinningAnswer still
 * proves that an answer wins and costs what it claims. The cheapest-channel guess and CountTurns
 * are checked alongside, since answers are expressed in the same quarters.
 */
#include "game/puzzle/Solver.h"

#include "game/puzzle/Channel.h"
#include "game/puzzle/Flow.h"
#include "game/puzzle/Generator.h"
#include "game/puzzle/Orientations.h"

#include "puzzle/BoardFixture.h"

#include <gtest/gtest.h>

#include <climits>
#include <optional>
#include <set>
#include <vector>

namespace rivulet::puzzle {
namespace {

using test::MakeBoard;
using test::OutletEast;
using test::SourceWest;

// Calls `visit(trial, taps)` for every orientation of every turnable piece of `board`.
template <class Visit> void EveryTurning(const Board& board, Visit&& visit) {
    // Works as a counter in base four with one digit of taps per turnable piece, so n pieces cost
    // 4^n visits and five already make 1024. Keep the boards given to it small.
    std::vector<int> turnable;
    for (int index = 0; index < board.CellCount(); ++index)
        if (board.CanTurn(index)) turnable.push_back(index);
    Board trial = board;
    std::vector<int> taps(turnable.size(), 0);
    // The exit test stands at the end so that a board with nothing to turn is still visited once,
    // as it is.
    while (true) {
        int turns = 0;
        for (std::size_t i = 0; i < turnable.size(); ++i) {
            // Counted from the starting board, not from the previous trial, so the quarter always
            // matches the taps: quarter 3 with two taps becomes 1.
            trial[turnable[i]].quarter = NormalQuarter(board[turnable[i]].quarter + taps[i]);
            turns += taps[i];
        }
        // Passed as const because the same trial is reused for the next orientation.
        visit(static_cast<const Board&>(trial), turns);
        std::size_t digit = 0;
        // Adds one to the first digit and carries: taps of 3, 0 become 0, 1. When the last digit
        // overflows as well, digit equals the size and the walk is over.
        while (digit < taps.size() && ++taps[digit] == kSideCount)
            taps[digit++] = 0;
        if (digit == taps.size()) break;
    }
}

// Fewest taps over every orientation of every turnable piece; INT_MAX when none wins.
int BruteForceFewestTurns(const Board& board) {
    int best = INT_MAX;
    EveryTurning(board, [&](const Board& trial, int turns) {
        // The cheap comparison comes first, so orientations that cannot improve the result are
        // never flooded.
        if (turns < best && Flood(trial).Solved()) best = turns;
    });
    return best;
}

// Distinct winning layouts (which pieces hold water, with which ends open) reachable within
// `budget` taps, over every orientation of every turnable piece.
int BruteForceRoutes(const Board& board, int budget) {
    // A set, because many orientations lead to the same layout and must count once.
    std::set<std::vector<int>> layouts;
    EveryTurning(board, [&](const Board& trial, int turns) {
        if (turns > budget) return;
        const Flow flow = Flood(trial);
        if (!flow.Solved()) return;
        std::vector<int> layout;
        // Open sides are stored instead of quarters, so a straight turned by half is no new route.
        // Dry cells all become -1, so turning a piece the water never reaches adds none either.
        for (int index = 0; index < board.CellCount(); ++index)
            layout.push_back(flow.watered[static_cast<std::size_t>(index)] ? trial.OpenSidesAt(index).Bits()
                                                                           : -1);
        layouts.insert(layout);
    });
    return static_cast<int>(layouts.size());
}

// The status is asserted first because the quarters mean nothing without an answer. The assertion
// leaves only this helper; the calling test goes on.
void ExpectWinningAnswer(const Board& board, const SolveResult& result) {
    ASSERT_EQ(result.status, SolveStatus::Solved);
    Board answer = board;
    answer.SetQuarters(result.quarters);
    EXPECT_TRUE(Flood(answer).Solved());
    // Recounts the taps from the starting board. CountTurns gives -1 if a fixed piece was moved,
    // so this also shows that fixed pieces stayed put.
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
    // The straight at (1, 0) already lies along the row at quarter 3, so the single tap belongs to
    // the one at (0, 0).
    EXPECT_EQ(result.turns, 1);
    // Quarter 2 is where the dry corner started.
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
    // A single row needs water to pass straight through each cell, and a corner never joins
    // opposite sides, so no turn of the other piece helps.
    const Board blocked = MakeBoard(2, 1,
                                    {SourceWest(0),
                                     OutletEast(2, 0),
                                     {{0, 0}, PieceType::CornerFixed, 0},
                                     {{1, 0}, PieceType::Straight, 0}});
    EXPECT_EQ(Solve(blocked).status, SolveStatus::Unsolvable);
    EXPECT_FALSE(Solve(blocked).HasAnswer());
    EXPECT_EQ(Solve(Board(2, 2)).status, SolveStatus::Unsolvable) << "no source";

    // Both straights stand across the row and need one tap each, quarter 2 going to 3 and quarter
    // 0 to 1. The budget is inclusive: two taps suffice with a limit of 2, while a limit of 1
    // reports the board as unsolvable.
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
    // Running out of steps proves nothing about the board, so it has a status apart from
    // Unsolvable.
    EXPECT_EQ(result.status, SolveStatus::GaveUp);
}

TEST(Solver, MatchesBruteForceOnRandomSmallBoards) {
    // Planted boards are solvable; unplanted ones are often not. Both must agree with an
    // exhaustive search over every orientation.
    for (std::uint64_t seed = 1; seed <= 40; ++seed) {
        GeneratorOptions options;
        // Sides of 2 or 3 keep the grid to nine cells, at most 4^9 = 262144 orientations for a
        // board.
        options.cols = 2 + static_cast<int>(seed % 2);
        options.rows = 2 + static_cast<int>((seed / 2) % 2);
        // Every third seed goes without a planted path, which is 13 of the 40.
        options.plantPath = seed % 3 != 0;
        options.fillRatio = 0.7;
        options.fixedRatio = 0.2;
        options.specialRatio = 0.3;
        const Board board = GenerateBoard(options, seed).board;
        const int expected = BruteForceFewestTurns(board);
        const SolveResult result = Solve(board);
        SCOPED_TRACE(testing::Message() << "seed " << seed);
        // This guess is checked on its own: it may be absent on a solvable board, but must never
        // appear on one without a solution.
        const std::optional<ChannelAnswer> channel = CheapestChannel(board, MakeSearchSpace(board));
        if (expected == INT_MAX) {
            EXPECT_EQ(result.status, SolveStatus::Unsolvable);
            EXPECT_FALSE(channel);
        } else {
            ExpectWinningAnswer(board, result);
            EXPECT_EQ(result.turns, expected);
            if (channel) {
                // The first guess must win and can only cost as much or more.
                Board guessed = board;
                guessed.SetQuarters(channel->quarters);
                EXPECT_TRUE(Flood(guessed).Solved());
                EXPECT_GE(channel->turns, expected);
            }
        }
    }
}

TEST(Solver, AnswersFullBoardsOfSixteenBySixteen) {
    // Every cell holds a piece, a third of them tees: the water can wander far, and only the
    // bounds keep the search small.
    for (std::uint64_t seed = 1; seed <= 5; ++seed) {
        GeneratorOptions options;
        options.cols = 16;
        options.rows = 16;
        const Board board = GenerateBoard(options, seed).board;
        SCOPED_TRACE(testing::Message() << "seed " << seed);
        // With 256 pieces there is no exhaustive result to compare with, so this checks that the
        // answer wins and that its taps add up, not that it is the cheapest.
        ExpectWinningAnswer(board, Solve(board));
    }
}

TEST(Solver, CountsTheRoutesAroundAnIsland) {
    // The corner the source feeds sends the water round the empty middle either way:
    //   row 2:  corner  straight  corner
    //   row 1:  corner  (empty)   corner     source west of (0, 1), outlet east of (2, 1)
    //   row 0:  corner  straight  corner
    const Board board = MakeBoard(3, 3,
                                  {{{-1, 1}, PieceType::Straight, 1, CellRole::In},
                                   {{3, 1}, PieceType::Straight, 3, CellRole::Out},
                                   {{0, 0}, PieceType::Corner, 1},
                                   {{0, 1}, PieceType::Corner, 0},
                                   {{0, 2}, PieceType::Corner, 0},
                                   {{1, 0}, PieceType::Straight, 1},
                                   {{1, 2}, PieceType::Straight, 1},
                                   {{2, 0}, PieceType::Corner, 0},
                                   {{2, 1}, PieceType::Corner, 0},
                                   {{2, 2}, PieceType::Corner, 0}});
    const int fewest = Solve(board).turns;
    // The way up needs its four corners, all starting at quarter 0, in four different
    // orientations, which costs 0 + 1 + 2 + 3 = 6 taps. The straights at quarter 1 already lie
    // along the rows. The way down costs 9, because its first corner starts at quarter 1 and needs
    // three taps.
    ASSERT_EQ(fewest, 6);
    // A budget of 100 admits both ways, and the limit of 10 is not reached, so the count is
    // complete.
    const RouteCount both = CountRoutes(board, 100, 10);
    EXPECT_EQ(both.routes, 2);
    EXPECT_TRUE(both.complete);
    EXPECT_EQ(CountRoutes(board, fewest, 10).routes, 1) << "the way down costs more";
}

TEST(Solver, CountsRoutesAsAnExhaustiveSearchDoes) {
    for (std::uint64_t seed = 1; seed <= 30; ++seed) {
        GeneratorOptions options;
        options.cols = 2 + static_cast<int>(seed % 2);
        // Gives 2 by 3 or 3 by 2, six cells either way and at most 4096 orientations.
        options.rows = 5 - options.cols;
        options.fillRatio = 0.8;
        options.fixedRatio = 0.1;
        const Board board = GenerateBoard(options, seed).board;
        const int fewest = Solve(board).turns;
        SCOPED_TRACE(testing::Message() << "seed " << seed);
        // The second budget lets in dearer routes and repeated layouts, which both counts must
        // treat alike.
        for (int budget : {fewest, fewest + 2}) {
            const RouteCount count = CountRoutes(board, budget, 1000);
            EXPECT_TRUE(count.complete);
            EXPECT_EQ(count.routes, BruteForceRoutes(board, budget)) << "within " << budget << " taps";
        }
        // One tap below the minimum no route may be left, which ties the count to Solve.
        EXPECT_EQ(CountRoutes(board, fewest - 1, 1000).routes, 0);
        // With a limit of one, the count stops at the first route and cannot tell whether it was
        // the last, so it is incomplete even where there is just one.
        const RouteCount cut = CountRoutes(board, fewest, 1);
        EXPECT_EQ(cut.routes, 1);
        EXPECT_FALSE(cut.complete) << "the limit was reached, so more may exist";
    }
}

TEST(Orientations, CountTurnsRefusesToMoveWhatCannotTurn) {
    const Board board =
        MakeBoard(2, 1, {SourceWest(0), {{0, 0}, PieceType::CornerFixed, 1}, {{1, 0}, PieceType::Corner, 1}});
    // Starting from the board's own quarters makes untouched cells cost nothing. No outlet is
    // needed, because CountTurns compares quarters and does not ask whether the board is won.
    std::vector<int> quarters = board.Quarters();
    quarters[static_cast<std::size_t>(board.IndexOf({1, 0}))] = 0;
    // Pieces turn one way only, so going from quarter 1 back to 0 passes through 2 and 3 and takes
    // three taps.
    EXPECT_EQ(CountTurns(board, quarters), 3);
    quarters[static_cast<std::size_t>(board.IndexOf({0, 0}))] = 2;
    // One impossible move spoils the whole count, though the other corner's change is still valid.
    EXPECT_EQ(CountTurns(board, quarters), -1);
    // A list that does not match the board's size gets the same -1.
    EXPECT_EQ(CountTurns(board, {}), -1);
}

} // namespace
} // namespace rivulet::puzzle
