/*
 * Checks the three steps behind a hint, from a shown angle to the cell the player should turn
 * next. NearestQuarter reduces degrees to a quarter from 0 to 3, InPlace compares a quarter with
 * the wanted one by the sides it opens, and NextCellToTurn scans cells in order for the first that
 * is not in place.
 */
#include "game/puzzle/Hint.h"

#include <gtest/gtest.h>

#include <vector>

namespace rivulet::puzzle {
namespace {

TEST(NearestQuarter, AnglesUpTo45DegreesOffStayOnTheirQuarter) {
    struct Case {
        float degrees;
        int quarter;
    };
    // Angles round to the nearest multiple of 90 and then wrap into 0 to 3: 359.7 rounds to four
    // quarters, which is 0, and -90 is minus one quarter, which is 3. The value just under 270
    // must give 3, so cutting off the fraction would fail.
    for (const Case& c : std::vector<Case>{{0.0f, 0},
                                           {44.0f, 0},
                                           {46.0f, 1},
                                           {90.0f, 1},
                                           {134.0f, 1},
                                           {269.9998f, 3},
                                           {359.7f, 0},
                                           {-90.0f, 3},
                                           {-44.0f, 0},
                                           {450.0f, 1},
                                           {-720.0f, 0}})
        EXPECT_EQ(NearestQuarter(c.degrees), c.quarter) << c.degrees;
}

TEST(InPlace, ComparesOpenSidesNotAngles) {
    struct Case {
        PieceType piece;
        int quarter;
        int wanted;
        bool inPlace;
    };
    // For pieces open at two opposite sides, quarters that differ by two are equal, so 3 matches 1
    // but 1 does not match 0.
    for (const Case& c : std::vector<Case>{
             {PieceType::Straight, 2, 0, true}, // half a turn off carries the same water
             {PieceType::Straight, 3, 1, true},
             {PieceType::Straight, 1, 0, false},
             {PieceType::Watermill, 2, 0, true},
             {PieceType::Geyser, 0, 2, true},
             {PieceType::Screw, 1, 2, false},
             {PieceType::Corner, 2, 0, false}, // corners and tees have no symmetry
             {PieceType::Corner, 0, 0, true},
             {PieceType::Tee, 2, 0, false},
             {PieceType::Tee, 3, 3, true},
         }) {
        EXPECT_EQ(InPlace({c.piece, c.quarter, c.wanted}), c.inPlace)
            << static_cast<int>(c.piece) << " at " << c.quarter << ", wanted " << c.wanted;
    }
}

TEST(NextCellToTurn, NamesTheFirstCellOffItsSolutionAndSkipsTheRest) {
    const std::vector<HintCell> cells{
        {PieceType::Corner, 1, std::nullopt}, // left out of the solution
        {PieceType::Straight, 2, 0},          // in place by symmetry
        {PieceType::Empty, 0, 1},             // nothing to turn
        {PieceType::Corner, 3, 0},            // the one to turn
        {PieceType::Tee, 0, 1},
    };
    // The tee after it is off its quarter too, but the lower index wins.
    EXPECT_EQ(NextCellToTurn(cells), 3);
    // The first three cells end just before the one to turn, so each skip rule is tested without a
    // later match.
    EXPECT_EQ(NextCellToTurn(std::span(cells).first(3)), std::nullopt);
    EXPECT_EQ(NextCellToTurn({}), std::nullopt);
}

} // namespace
} // namespace rivulet::puzzle
