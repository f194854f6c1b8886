/*
 * Pins down the arithmetic of sides and quarter turns, and which sides each piece opens at a given
 * quarter. Piece templates are given at quarter 0 and turned from there, so an error in Turned
 * would show up in the tables too. Exit order is checked apart from the set of open sides.
 */
#include "game/puzzle/Directions.h"
#include "game/puzzle/Board.h"
#include "game/puzzle/PieceType.h"

#include <gtest/gtest.h>

#include <vector>

namespace rivulet::puzzle {
namespace {

// One quarter leads +z to +x to -z to -x and back to +z. Counts may be negative or above 3: 7
// quarters act as 3, taking +x through -z and -x to +z.
TEST(Directions, QuarterTurnsMoveSidesClockwiseSeenFromAbove) {
    EXPECT_EQ(Turned(Side::PlusZ, 1), Side::PlusX);
    EXPECT_EQ(Turned(Side::PlusX, 1), Side::MinusZ);
    EXPECT_EQ(Turned(Side::MinusX, 1), Side::PlusZ);
    EXPECT_EQ(Turned(Side::PlusZ, -1), Side::MinusX);
    EXPECT_EQ(Turned(Side::PlusX, 7), Side::PlusZ);
    EXPECT_EQ(Opposite(Side::MinusZ), Side::PlusZ);
    EXPECT_EQ(StepAcross(Side::PlusZ).dz, 1);
    EXPECT_EQ(StepAcross(Side::MinusX).dx, -1);
}

// One table row: the sides a piece must open after the given number of quarter turns.
struct OpenSidesCase {
    PieceType type;
    int quarter;
    SideSet sides;
};

class PieceOpenSides : public testing::TestWithParam<OpenSidesCase> {};

TEST_P(PieceOpenSides, MatchTheSharedTable) {
    const OpenSidesCase& c = GetParam();
    EXPECT_EQ(OpenSides(c.type, c.quarter), c.sides);
}

// Fixed pieces are held to the same sides as their turnable kinds. A straight looks the same after
// two quarters, while a tee at quarter 2 has its closed side moved from -z to +z.
INSTANTIATE_TEST_SUITE_P(
    Table, PieceOpenSides,
    testing::Values(OpenSidesCase{PieceType::Empty, 0, {}},
                    OpenSidesCase{PieceType::Straight, 0, {Side::PlusZ, Side::MinusZ}},
                    OpenSidesCase{PieceType::Straight, 1, {Side::PlusX, Side::MinusX}},
                    OpenSidesCase{PieceType::StraightFixed, 2, {Side::PlusZ, Side::MinusZ}},
                    OpenSidesCase{PieceType::Watermill, 1, {Side::PlusX, Side::MinusX}},
                    OpenSidesCase{PieceType::Geyser, 0, {Side::PlusZ, Side::MinusZ}},
                    OpenSidesCase{PieceType::Corner, 0, {Side::PlusZ, Side::PlusX}},
                    OpenSidesCase{PieceType::Corner, 1, {Side::PlusX, Side::MinusZ}},
                    OpenSidesCase{PieceType::CornerFixed, 3, {Side::MinusX, Side::PlusZ}},
                    OpenSidesCase{PieceType::Tee, 0, {Side::MinusX, Side::PlusZ, Side::PlusX}},
                    OpenSidesCase{PieceType::Tee, 2, {Side::PlusX, Side::MinusZ, Side::MinusX}},
                    OpenSidesCase{PieceType::TeeFixed, 1, {Side::PlusZ, Side::PlusX, Side::MinusZ}}));

TEST(PieceType, ExitsFollowTemplateOrderThenTurn) {
    // The tee lists R0, R90, R270; after a quarter turn they face +x, -z, +z.
    const ExitList exits = ExitsOf(PieceType::Tee, 1);
    // Vectors compare in order, so the right sides in another order still fail. The order matters
    // because Board::OuterEnd gives a tie to the second exit.
    EXPECT_EQ(std::vector<Side>(exits.begin(), exits.end()),
              (std::vector<Side>{Side::PlusX, Side::MinusZ, Side::PlusZ}));
    EXPECT_EQ(ExitsOf(PieceType::Empty, 0).count, 0);
}

// Going back one quarter costs three taps: 1 to 2 to 3 to 0. From 3 to 1 the count wraps through 0
// and takes two. A plain % 4 would leave -1 negative, where NormalQuarter must give 3.
TEST(PieceType, TapsOnlyTurnForwards) {
    EXPECT_EQ(TurnsBetween(0, 0), 0);
    EXPECT_EQ(TurnsBetween(1, 0), 3);
    EXPECT_EQ(TurnsBetween(3, 1), 2);
    EXPECT_EQ(NormalQuarter(-1), 3);
}

} // namespace
} // namespace rivulet::puzzle
