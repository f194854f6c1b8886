/*
 * Checks that LikenessKey gives one key to boards that are the same puzzle seen differently, and
 * another key once a fixed piece really changes. The helpers build turned and mirrored copies cell
 * by cell, moving each piece and adjusting its quarter to match, and the tests compare the keys of
 * those copies with the key of the sample board.
 */
#include "levels/LevelLikeness.h"

#include "game/puzzle/Generator.h"

#include <gtest/gtest.h>

namespace rivulet::tools {
namespace {

using puzzle::Board;
using puzzle::GridPos;

// `board` turned a quarter: (x, z) -> (z, cols - 1 - x), which carries +z to +x, and every
// piece's sides turn with it.
Board QuarterTurned(const Board& board) {
    // Columns and rows change places: a board of 5 by 3 becomes 3 by 5, and its cell (4, 0) lands
    // on (0, 0) while (0, 0) lands on (0, 4).
    Board turned(board.Rows(), board.Cols());
    for (int index = 0; index < board.CellCount(); ++index) {
        const GridPos at = board.PositionOf(index);
        puzzle::BoardCell cell = board[index];
        cell.quarter = puzzle::NormalQuarter(cell.quarter + 1);
        turned.At({at.z, board.Cols() - 1 - at.x}) = cell;
    }
    return turned;
}

// `board` mirrored left to right; a corner's or tee's mirror is found by its sides.
Board Mirrored(const Board& board) {
    Board mirrored(board.Cols(), board.Rows());
    for (int index = 0; index < board.CellCount(); ++index) {
        const GridPos at = board.PositionOf(index);
        puzzle::BoardCell cell = board[index];
        puzzle::SideSet sides;
        for (puzzle::Side side : puzzle::kAllSides)
            if (board.OpenSidesAt(index).Has(side))
                sides.Add(side == puzzle::Side::PlusX    ? puzzle::Side::MinusX
                          : side == puzzle::Side::MinusX ? puzzle::Side::PlusX
                                                         : side);
        // Tries each quarter until the piece opens the mirrored sides. Where several quarters open
        // the same sides the last one stays, which makes no difference to the openings.
        for (int quarter = 0; quarter < puzzle::kSideCount; ++quarter)
            if (puzzle::OpenSides(cell.piece, quarter) == sides) cell.quarter = quarter;
        mirrored.At({board.Cols() - 1 - at.x, at.z}) = cell;
    }
    return mirrored;
}

// The sides differ in length so that a quarter turn also changes the board's shape, and the fixed
// ratio is there to supply the fixed pieces the scramble test needs.
Board Sample() {
    puzzle::GeneratorOptions options;
    options.cols = 5;
    options.rows = 3;
    options.fixedRatio = 0.4;
    return puzzle::GenerateBoard(options, 11).board;
}

TEST(LevelLikeness, TurnedOrMirroredBoardsAreOnePuzzle) {
    const Board board = Sample();
    const std::string key = LikenessKey(board);
    EXPECT_EQ(LikenessKey(QuarterTurned(board)), key);
    EXPECT_EQ(LikenessKey(QuarterTurned(QuarterTurned(board))), key);
    EXPECT_EQ(LikenessKey(Mirrored(board)), key);
    EXPECT_EQ(LikenessKey(Mirrored(QuarterTurned(board))), key);
}

TEST(LevelLikeness, AScrambleIsNoNewPuzzleButAFixedPieceTurnedIs) {
    const Board board = Sample();
    Board scrambled = board;
    // Ends as the index of the last fixed piece that is not a straight one, or stays -1 if the
    // board has none; the ASSERT below stops the test before -1 is used as an index.
    int fixed = -1;
    for (int index = 0; index < board.CellCount(); ++index) {
        if (board.CanTurn(index)) scrambled[index].quarter = puzzle::NormalQuarter(board[index].quarter + 1);
        if (puzzle::IsFixedType(board[index].piece) && board[index].piece != puzzle::PieceType::StraightFixed)
            fixed = index;
    }
    EXPECT_EQ(LikenessKey(scrambled), LikenessKey(board));
    ASSERT_GE(fixed, 0);
    // Starts again from the unscrambled board, so the one turned piece is the sole difference
    // between the two keys.
    Board moved = board;
    moved[fixed].quarter = puzzle::NormalQuarter(board[fixed].quarter + 1);
    EXPECT_NE(LikenessKey(moved), LikenessKey(board));
}

} // namespace
} // namespace rivulet::tools
