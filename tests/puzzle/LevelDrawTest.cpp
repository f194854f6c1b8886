/*
 * Draws levels for several sets of targets and measures each result again by independent means.
 * DrawLevel yields a seed, a board, an answer and a difficulty; the tests regenerate the board
 * from the seed, solve it anew, count its routes and flood the answered board to count the pieces
 * the water meets. Impossible targets must end in a reported failure, and the difficulty score
 * must move the right way when one of its inputs changes.
 */
#include "game/puzzle/LevelDraw.h"

#include "game/puzzle/Flow.h"

#include <gtest/gtest.h>

#include <string>

namespace rivulet::puzzle {
namespace {

// Tallies of what the water passes in a solved board. A fixed tee or fixed corner adds to two of
// them, its shape and its being fixed.
struct RoutePieces {
    int tees = 0;
    int fixed = 0;
    int corners = 0;
    int outlets = 0;
};

// Turns a copy of the board to the answer and floods it, so that dry pieces are left out of the
// tallies.
RoutePieces OnRoute(const Board& board, const SolveResult& answer) {
    Board won = board;
    won.SetQuarters(answer.quarters);
    const Flow flow = Flood(won);
    RoutePieces pieces;
    pieces.outlets = static_cast<int>(flow.outlets.size());
    for (int cell = 0; cell < board.CellCount(); ++cell) {
        // The source and outlets hold water and pieces as well, but their roles keep them out of
        // the route.
        if (!flow.watered[static_cast<std::size_t>(cell)] || board[cell].role != CellRole::Regular) continue;
        const PieceType type = board[cell].piece;
        pieces.tees += type == PieceType::Tee || type == PieceType::TeeFixed;
        pieces.fixed += IsFixedType(type);
        pieces.corners += type == PieceType::Corner || type == PieceType::CornerFixed;
    }
    return pieces;
}

struct Case {
    std::string what;
    LevelTargets targets;
};

// Sets the size and the tap range; the other targets keep their defaults until a case narrows
// them.
LevelTargets Targets(int cols, int rows, int fewest, int most) {
    LevelTargets targets;
    targets.board.cols = cols;
    targets.board.rows = rows;
    targets.fewestTurns = fewest;
    targets.mostTurns = most;
    return targets;
}

std::vector<Case> Cases() {
    std::vector<Case> cases;
    cases.push_back({"a straight run", Targets(3, 1, 2, 3)});
    cases.back().targets.board.mix = {1, 0, 0};
    cases.back().targets.mostRouteCorners = 0;
    cases.push_back({"a loop through two tees", Targets(4, 4, 4, 9)});
    cases.back().targets.board.loops = 1;
    // A loop parts from the channel at one tee and rejoins it at another, hence two.
    cases.back().targets.routeTees = 2;
    cases.push_back({"fixed pieces on the way", Targets(5, 4, 5, 10)});
    cases.back().targets.board.fixedRatio = 0.3;
    cases.back().targets.routeFixed = 2;
    cases.push_back({"both outlets", Targets(5, 5, 6, 14)});
    cases.back().targets.board.outlets = 2;
    cases.back().targets.outletsReached = 2;
    cases.push_back({"a difficulty range", Targets(6, 5, 8, 20)});
    cases.back().targets.easiest = 30.0;
    cases.back().targets.hardest = 36.0;
    return cases;
}

TEST(LevelDraw, TheBoardDrawnMeetsEveryTarget) {
    for (const Case& c : Cases()) {
        SCOPED_TRACE(c.what);
        const LevelTargets& t = c.targets;
        const std::optional<DrawnLevel> drawn = DrawLevel(t, 5);
        // A failed draw ends the whole test here, so the cases after it do not run.
        ASSERT_TRUE(drawn);
        EXPECT_EQ(GenerateBoard(t.board, drawn->seed).board, drawn->board)
            << "the seed gives the board again";
        EXPECT_FALSE(Flood(drawn->board).OutletReached()) << "closed when it opens";
        EXPECT_GE(drawn->answer.turns, t.fewestTurns);
        EXPECT_LE(drawn->answer.turns, t.mostTurns);
        EXPECT_EQ(drawn->answer.turns, Solve(drawn->board).turns) << "the answer is the cheapest";
        // Counting stops at 10 routes, so maxRoutes has to stay below 10 for an excess to show.
        // The slack also counts routes slightly dearer than the answer.
        EXPECT_LE(CountRoutes(drawn->board, drawn->answer.turns + kRouteSlack, 10).routes, t.maxRoutes);
        const RoutePieces route = OnRoute(drawn->board, drawn->answer);
        EXPECT_GE(route.tees, t.routeTees);
        EXPECT_GE(route.fixed, t.routeFixed);
        EXPECT_LE(route.corners, t.mostRouteCorners);
        EXPECT_GE(route.outlets, t.outletsReached);
        EXPECT_GE(drawn->difficulty.score, t.easiest);
        EXPECT_LE(drawn->difficulty.score, t.hardest);
    }
}

TEST(LevelDraw, TargetsNoBoardMeetsSaySoWithTheCommonestReason) {
    // A board of two cells is never won in twenty taps.
    LevelTargets targets = Targets(2, 1, 20, 30);
    // Bounds the search, since no draw can succeed: two pieces at three taps each make at most
    // six, far from twenty.
    targets.maxDraws = 50;
    DrawFailure failure;
    EXPECT_FALSE(DrawLevel(targets, 1, &failure));
    EXPECT_EQ(failure.draws, 50);
    EXPECT_EQ(failure.commonest, "won in too few taps");
}

TEST(Difficulty, RatesWhatThePlayerMeets) {
    LevelTargets targets = Targets(5, 4, 6, 12);
    const std::optional<DrawnLevel> drawn = DrawLevel(targets, 3);
    ASSERT_TRUE(drawn);
    const Difficulty& d = drawn->difficulty;
    EXPECT_EQ(d.fewestTurns, drawn->answer.turns);
    // Five columns by four rows; the border ring is not counted.
    EXPECT_EQ(d.cells, 20);
    // A piece needs at most three taps, so the minimum of six taps takes at least two pieces.
    EXPECT_GE(d.piecesToTurn, 2);
    EXPECT_LE(d.piecesToTurn, d.fewestTurns) << "every piece to turn takes a tap at least";
    EXPECT_EQ(d.routes, 1);
    EXPECT_DOUBLE_EQ(d.score, DifficultyScore(d));

    // More ways to win make the same board easier; more taps make it harder.
    Difficulty open = d;
    // Each copy changes one field, so the score has a single cause to move. The score field copied
    // along is not updated, hence the call to DifficultyScore.
    open.routes = 4;
    EXPECT_LT(DifficultyScore(open), d.score);
    Difficulty longer = d;
    longer.fewestTurns += 5;
    EXPECT_GT(DifficultyScore(longer), d.score);
}

} // namespace
} // namespace rivulet::puzzle
