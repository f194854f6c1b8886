/*
 * Floods small boards from their source and checks which cells get water, where it spills and
 * whether an outlet is reached. Water enters a piece at one exit and goes on through its others;
 * it crosses to the neighbour only if that piece opens towards it. An exit with no such neighbour
 * is a spill, except the source's own outer end and an outlet's outer end, which counts as
 * reaching the outlet. Solved needs an outlet reached and no spill, so several cases check the two
 * apart.
 */
#include "game/puzzle/Flow.h"

#include "puzzle/BoardFixture.h"

#include <gtest/gtest.h>

namespace rivulet::puzzle {
namespace {

using test::MakeBoard;
using test::OutletEast;
using test::SourceWest;

// Five pieces with two exits each give the ten reached exits: source, three inner pieces and
// outlet.
TEST(Flood, StraightRunReachesTheOutletWithoutSpilling) {
    const Board board = MakeBoard(3, 1,
                                  {SourceWest(0),
                                   OutletEast(3, 0),
                                   {{0, 0}, PieceType::Straight, 1},
                                   {{1, 0}, PieceType::Watermill, 3},
                                   {{2, 0}, PieceType::Straight, 1}});
    const Flow flow = Flood(board);
    EXPECT_TRUE(flow.Solved());
    EXPECT_EQ(flow.WateredCount(), 5);
    ASSERT_EQ(flow.outlets.size(), 1u);
    EXPECT_EQ(flow.outlets[0], (ExitRef{board.IndexOf({3, 0}), Side::PlusX}));
    EXPECT_EQ(flow.reached.size(), 10u)
        << "every exit of every watered piece, the source's outer end included";
}

// The source's outer end at -x also faces nothing, yet it is not listed as a spill. The outlet
// stays dry, so only the source is counted as watered.
TEST(Flood, SourceFacingAnEmptyCellSpillsAtItsInnerEndOnly) {
    const Board board = MakeBoard(2, 1, {SourceWest(0), OutletEast(2, 0)});
    const Flow flow = Flood(board);
    ASSERT_EQ(flow.spills.size(), 1u);
    EXPECT_EQ(flow.spills[0], (ExitRef{board.IndexOf({-1, 0}), Side::PlusX}));
    EXPECT_FALSE(flow.OutletReached());
    EXPECT_EQ(flow.WateredCount(), 1);
}

// The straight at (0, 1) lies along x and so is closed towards -z, where the water arrives. The
// spill is recorded at the exit the water leaves by, not at the cell it fails to enter.
TEST(Flood, PieceTurnedAwaySpillsAndStopsTheWater) {
    // The corner at (0, 0) takes the water from -x and sends it to +z, towards a closed side.
    const Board board = MakeBoard(2, 2,
                                  {SourceWest(0),
                                   OutletEast(2, 0),
                                   {{0, 0}, PieceType::Corner, 3},
                                   {{0, 1}, PieceType::Straight, 1},
                                   {{1, 0}, PieceType::Straight, 1}});
    const Flow flow = Flood(board);
    ASSERT_EQ(flow.spills.size(), 1u);
    EXPECT_EQ(flow.spills[0], (ExitRef{board.IndexOf({0, 0}), Side::PlusZ}));
    EXPECT_FALSE(flow.watered[static_cast<std::size_t>(board.IndexOf({1, 0}))]);
}

// The tee opens -x, +z and +x. On a board one row deep its +z end faces an empty ring cell, so the
// outlet is reached and the board is still not solved.
TEST(Flood, TeeCarriesWaterToAllThreeEndsSoAnOpenThirdEndSpillsBesideTheOutlet) {
    const Board board = MakeBoard(
        2, 1,
        {SourceWest(0), OutletEast(2, 0), {{0, 0}, PieceType::Tee, 0}, {{1, 0}, PieceType::Straight, 1}});
    const Flow flow = Flood(board);
    EXPECT_TRUE(flow.OutletReached());
    ASSERT_EQ(flow.spills.size(), 1u);
    EXPECT_EQ(flow.spills[0], (ExitRef{board.IndexOf({0, 0}), Side::PlusZ}));
    EXPECT_FALSE(flow.Solved());
}

// Water leaves the first tee both ways and meets itself on the loop. Exits already reached must be
// neither followed again nor counted as spills.
TEST(Flood, LoopOfTwoTeesRejoinsWithoutSpilling) {
    // Tees at (0,0) and (1,0) open +z; corners above close the loop.
    const Board board = MakeBoard(2, 2,
                                  {SourceWest(0),
                                   OutletEast(2, 0),
                                   {{0, 0}, PieceType::Tee, 0},
                                   {{1, 0}, PieceType::TeeFixed, 0},
                                   {{0, 1}, PieceType::Corner, 1},
                                   {{1, 1}, PieceType::Corner, 2}});
    EXPECT_TRUE(Flood(board).Solved());
}

TEST(Flood, NoSourceMeansNoWater) {
    const Flow flow = Flood(MakeBoard(2, 1, {OutletEast(2, 0), {{0, 0}, PieceType::Straight, 1}}));
    EXPECT_FALSE(flow.source);
    EXPECT_TRUE(flow.reached.empty());
    EXPECT_FALSE(flow.OutletReached());
}

// The In cell at (-1, 0) comes first in index order and is the source. The one at (1, 0) is filled
// from its inner end, and its far end at +x then spills, though the source's outer end does not.
TEST(Flood, SecondSourceIsAnOrdinaryPieceWhoseOuterEndSpills) {
    const Board board = MakeBoard(
        1, 1,
        {SourceWest(0), {{1, 0}, PieceType::Straight, 3, CellRole::In}, {{0, 0}, PieceType::Straight, 1}});
    const Flow flow = Flood(board);
    ASSERT_EQ(flow.spills.size(), 1u);
    EXPECT_EQ(flow.spills[0], (ExitRef{board.IndexOf({1, 0}), Side::PlusX}));
}

TEST(Flood, OutletEndThatMeetsAPiecePassesTheWaterOnInsteadOfWinning) {
    // An outlet turned along the ring: its outer end faces the ring cell (2, 1), which holds a
    // piece facing back, so the water crosses there and spills at that piece's far end.
    const Board board = MakeBoard(2, 2,
                                  {SourceWest(0),
                                   {{0, 0}, PieceType::Straight, 1},
                                   {{1, 0}, PieceType::Straight, 1},
                                   {{2, 0}, PieceType::Corner, 3, CellRole::Out},
                                   {{2, 1}, PieceType::Straight, 0}});
    const Flow flow = Flood(board);
    // Water does run through the outlet's cell, but its outer end has a neighbour that opens back,
    // so it does not count as reached.
    EXPECT_FALSE(flow.OutletReached());
    EXPECT_TRUE(flow.watered[static_cast<std::size_t>(board.IndexOf({2, 1}))]);
}

TEST(Flood, FortyByFortySerpentineIsFollowedToTheEnd) {
    // A channel snaking through every row: straights along x, corners at the row ends.
    constexpr int kSize = 40;
    Board board(kSize, kSize);
    // BoardCell takes piece, role, quarter, while Placed in the fixture takes the quarter before
    // the role.
    board.At({-1, 0}) = {PieceType::Straight, CellRole::In, 1};
    for (int z = 0; z < kSize; ++z) {
        const bool eastwards = z % 2 == 0;
        // Fills the whole row first; the corners below then overwrite its ends.
        for (int x = 0; x < kSize; ++x)
            board.At({x, z}) = {PieceType::Straight, CellRole::Regular, 1};
        const int turnX = eastwards ? kSize - 1 : 0;
        // Eastward rows turn at x = 39 with quarter 3, open to -x and +z; westward rows turn at x
        // = 0 with quarter 0, open to +z and +x. The last row gets no such corner, so its straight
        // leads on to the outlet.
        if (z + 1 < kSize) board.At({turnX, z}) = {PieceType::Corner, CellRole::Regular, eastwards ? 3 : 0};
        // Row 0 is entered from the source, so its first cell stays a straight. Later rows take
        // the water from -z: quarter 1 sends it to +x, quarter 2 to -x.
        if (z > 0) {
            const int enterX = eastwards ? 0 : kSize - 1;
            board.At({enterX, z}) = {PieceType::Corner, CellRole::Regular, eastwards ? 1 : 2};
        }
    }
    // An even number of rows ends heading west.
    board.At({-1, kSize - 1}) = {PieceType::Straight, CellRole::Out, 1};
    const Flow flow = Flood(board);
    EXPECT_TRUE(flow.Solved());
    // All 1600 inner cells plus the source and the outlet, 1602 in total.
    EXPECT_EQ(flow.WateredCount(), kSize * kSize + 2);
}

} // namespace
} // namespace rivulet::puzzle
