#include "game/puzzle/PlaySimulation.h"

#include "game/puzzle/Flow.h"
#include "game/puzzle/Solver.h"

#include "puzzle/BoardFixture.h"

#include <gtest/gtest.h>

namespace rivulet::puzzle {
namespace {

using test::MakeBoard;
using test::OutletEast;
using test::SourceWest;

// Three straights across; the first and the last stand across the way (one tap each).
Board ThreeStraights() {
    return MakeBoard(3, 1,
                     {SourceWest(0),
                      OutletEast(3, 0),
                      {{0, 0}, PieceType::Straight, 0},
                      {{1, 0}, PieceType::Straight, 1},
                      {{2, 0}, PieceType::Straight, 0}});
}

TEST(PlaySimulation, SpillsAtEveryTickUntilTheLastTurnHasEnded) {
    const Board board = ThreeStraights();
    const SolveResult answer = Solve(board);
    ASSERT_EQ(answer.turns, 2);
    const PlayPace pace{.thinkSeconds = 1.0, .tapSeconds = 0.05, .turnSeconds = 0.2, .tickSeconds = 0.5};
    const PlayRecord play = SimulatePlay(board, answer.quarters, pace);
    EXPECT_EQ(play.taps, 2);
    // Taps start at 1.05 and 2.3; the second turn ends at 2.5.
    EXPECT_DOUBLE_EQ(play.seconds, 2.5);
    EXPECT_EQ(play.spillTicks, 4) << "ticks at 0.5 to 2.0; the tick at 2.5 finds the last turn ended";

    // A slower player spills for longer, tick for tick.
    PlayPace slow = pace;
    slow.thinkSeconds = 3.0;
    EXPECT_EQ(SimulatePlay(board, answer.quarters, slow).spillTicks, 12);
}

TEST(PlaySimulation, APieceStillTurningCarriesNoWaterAndNothingSpillsOnceWon) {
    // One straight to turn: before the tap the water spills against it; while it turns the
    // source's end spills; once it has turned the board is won and nothing spills.
    const Board board = MakeBoard(1, 1, {SourceWest(0), OutletEast(1, 0), {{0, 0}, PieceType::Straight, 0}});
    const SolveResult answer = Solve(board);
    const PlayPace pace{.thinkSeconds = 0.9, .tapSeconds = 0.05, .turnSeconds = 0.3, .tickSeconds = 0.5};
    const PlayRecord play = SimulatePlay(board, answer.quarters, pace);
    EXPECT_EQ(play.taps, 1);
    EXPECT_EQ(play.spillTicks, 2) << "0.5 before the tap, 1.0 during the turn; the turn ends at 1.25";

    Board won = board;
    won.SetQuarters(answer.quarters);
    const PlayRecord nothing = SimulatePlay(won, answer.quarters, pace);
    EXPECT_EQ(nothing.taps, 0);
    EXPECT_EQ(nothing.spillTicks, 0);
    EXPECT_EQ(SimulatePlay(board, {}, pace).taps, 0) << "an answer that does not fit the board plays nothing";
}

} // namespace
} // namespace rivulet::puzzle
