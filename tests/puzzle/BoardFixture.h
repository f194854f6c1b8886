#pragma once
// Small boards for the puzzle tests, written as the cells that matter.

#include "game/puzzle/Board.h"

#include <initializer_list>

namespace rivulet::puzzle::test {

struct Placed {
    GridPos pos;
    PieceType piece;
    int quarter = 0;
    CellRole role = CellRole::Regular;
};

inline Board MakeBoard(int cols, int rows, std::initializer_list<Placed> cells) {
    Board board(cols, rows);
    for (const Placed& cell : cells)
        board.At(cell.pos) = {cell.piece, cell.role, cell.quarter};
    return board;
}

// A border source on the -x side of row `z`, inner end facing +x.
inline Placed SourceWest(int z) {
    return {{-1, z}, PieceType::Straight, 1, CellRole::In};
}
// A border outlet on the +x side of row `z` of a board `cols` wide, inner end facing -x.
inline Placed OutletEast(int cols, int z) {
    return {{cols, z}, PieceType::Straight, 3, CellRole::Out};
}

} // namespace rivulet::puzzle::test
