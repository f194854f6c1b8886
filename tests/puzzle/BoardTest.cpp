/*
 * Checks how a board numbers its cells, which cells accept a turn, and how it picks the outer end
 * of a border piece and the source. Boards carry a ring one cell wide around the inner cells, so
 * coordinates run from -1 to cols and from -1 to rows. Most cases place a few cells with
 * MakeBoard, then turn positions into indices with IndexOf, since Turn, OuterEnd and
 * NeighbourIndex take an index.
 */
#include "game/puzzle/Board.h"

#include "puzzle/BoardFixture.h"

#include <gtest/gtest.h>

namespace rivulet::puzzle {
namespace {

using test::MakeBoard;

// With the ring, 5 x 4 becomes 7 columns of 6 cells, 42 in all. The index is (x + 1) * 6 + (z +
// 1): (0, -1) gives 6 and (5, 4) gives 36 + 5 = 41.
TEST(Board, CellsRunColumnByColumnLikeAFreshDesignRoomBoard) {
    const Board board(5, 4);
    ASSERT_EQ(board.CellCount(), 42);
    EXPECT_EQ(board.PositionOf(0), (GridPos{-1, -1}));
    EXPECT_EQ(board.PositionOf(1), (GridPos{-1, 0}));
    EXPECT_EQ(board.PositionOf(6), (GridPos{0, -1}));
    EXPECT_EQ(board.PositionOf(41), (GridPos{5, 4}));
    for (int index = 0; index < board.CellCount(); ++index)
        EXPECT_EQ(board.IndexOf(board.PositionOf(index)), index);
}

TEST(Board, ClassifiesRingAndInnerCellsAndRejectsTheOutside) {
    const Board board(5, 4);
    EXPECT_TRUE(board.IsBorder({-1, 3}));
    EXPECT_FALSE(board.IsBorder({0, 3}));
    EXPECT_TRUE(board.IsBorder({5, 3}));
    EXPECT_TRUE(board.IsBorder({2, 4}));
    EXPECT_FALSE(board.Contains({6, 3}));
    EXPECT_FALSE(board.IsBorder({-2, 0}));
    // Without a range check the index formula would give 12 here, which is the valid cell (1, -1).
    EXPECT_EQ(board.IndexOf({0, 5}), -1);
    EXPECT_EQ(board.NeighbourIndex(board.IndexOf({-1, 0}), Side::MinusX), -1);
    EXPECT_EQ(board.NeighbourIndex(board.IndexOf({0, 0}), Side::PlusZ), board.IndexOf({0, 1}));
}

// The corner starts at quarter 3, so one tap also shows the wrap to 0. The refused cells are a
// fixed piece, an In cell, an Out cell whose tee could otherwise turn, and a ring cell with
// nothing placed in it.
TEST(Board, OnlyTurnablePiecesInRegularCellsTakeATap) {
    Board board = MakeBoard(3, 1,
                            {{{0, 0}, PieceType::Corner, 3},
                             {{1, 0}, PieceType::CornerFixed, 1},
                             test::SourceWest(0),
                             {{2, 0}, PieceType::Tee, 0, CellRole::Out}});
    EXPECT_TRUE(board.Turn(board.IndexOf({0, 0})));
    EXPECT_EQ(board.At({0, 0}).quarter, 0);
    for (GridPos refused : {GridPos{1, 0}, GridPos{-1, 0}, GridPos{2, 0}, GridPos{0, -1}}) {
        // A copy, so the comparison shows that a refused tap leaves the whole cell as it was.
        const BoardCell before = board.At(refused);
        EXPECT_FALSE(board.Turn(board.IndexOf(refused)));
        EXPECT_EQ(board.At(refused), before);
    }
}

TEST(Board, OuterEndIsTheExitFacingAwayFromTheBoard) {
    const Board board = MakeBoard(4, 3,
                                  {test::SourceWest(1),
                                   test::OutletEast(4, 2),
                                   {{2, -1}, PieceType::Straight, 0, CellRole::Out},
                                   {{1, 3}, PieceType::Straight, 2, CellRole::In},
                                   {{0, 0}, PieceType::Straight, 1}});
    EXPECT_EQ(board.OuterEnd(board.IndexOf({-1, 1})), Side::MinusX);
    EXPECT_EQ(board.OuterEnd(board.IndexOf({4, 2})), Side::PlusX);
    EXPECT_EQ(board.OuterEnd(board.IndexOf({2, -1})), Side::MinusZ);
    EXPECT_EQ(board.OuterEnd(board.IndexOf({1, 3})), Side::PlusZ);
    EXPECT_EQ(board.OuterEnd(board.IndexOf({0, 0})), std::nullopt) << "a Regular cell has no outer end";
}

// Both ends lie 1.25 away along one axis and 0.75 along the other, so neither is farther.
TEST(Board, OuterEndTieGoesToTheSecondExit) {
    // On a 2 x 2 board the holder stands at (0.25, 0.25); a corner in the ring corner
    // (-1, -1) opening +z and +x has its ends at (-1, -0.5) and (-0.5, -1), equally far away.
    const Board board = MakeBoard(2, 2, {{{-1, -1}, PieceType::Corner, 0, CellRole::In}});
    const int corner = board.IndexOf({-1, -1});
    EXPECT_EQ(board.OuterEnd(corner), Side::PlusX) << "second exit in template order wins a tie";
    EXPECT_EQ(board.SourceIndex(), corner);
}

// The Empty cell has the lowest index of the three but no exits, so it is passed over. Of the two
// straights, (-1, 1) has index 2 and (2, 0) has index 13, so the former wins.
TEST(Board, SourceIsTheFirstInCellWithTwoExits) {
    const Board board = MakeBoard(2, 2,
                                  {{{-1, 0}, PieceType::Empty, 0, CellRole::In},
                                   {{-1, 1}, PieceType::Straight, 1, CellRole::In},
                                   {{2, 0}, PieceType::Straight, 3, CellRole::In}});
    EXPECT_EQ(board.SourceIndex(), board.IndexOf({-1, 1}));
    EXPECT_EQ(Board(2, 2).SourceIndex(), std::nullopt);
}

} // namespace
} // namespace rivulet::puzzle
