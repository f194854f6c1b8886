#pragma once
// A level's board as plain data: the inner cells and their border ring, each holding a piece
// type, a quarter-turn orientation and a role. Cells are stored column by column (x from -1
// to cols, and for each x, z from -1 to rows), the order in which the design room lays out
// a fresh board, so a cell's index is cheap to compute and neighbours are one step away.

#include "game/puzzle/Directions.h"
#include "game/puzzle/PieceType.h"

#include <optional>
#include <vector>

namespace rivulet::puzzle {

struct GridPos {
    int x = 0;
    int z = 0;
    constexpr bool operator==(const GridPos&) const = default;
};

struct BoardCell {
    PieceType piece = PieceType::Empty;
    CellRole role = CellRole::Regular;
    int quarter = 0; // 0..3, quarter turns about y from the piece's own frame
    constexpr bool operator==(const BoardCell&) const = default;
};

class Board {
public:
    Board() = default;
    // An all-Empty board of `cols` x `rows` inner cells with its ring. Negative sizes count as 0.
    Board(int cols, int rows);

    int Cols() const { return cols_; }
    int Rows() const { return rows_; }
    int CellCount() const { return static_cast<int>(cells_.size()); }

    // True for the inner cells and the border ring.
    bool Contains(GridPos pos) const;
    // True for ring cells: x = -1, x = cols, z = -1 or z = rows.
    bool IsBorder(GridPos pos) const;
    // -1 when `pos` lies outside the ring.
    int IndexOf(GridPos pos) const;
    GridPos PositionOf(int index) const;

    const BoardCell& operator[](int index) const { return cells_[static_cast<std::size_t>(index)]; }
    BoardCell& operator[](int index) { return cells_[static_cast<std::size_t>(index)]; }
    // Precondition: Contains(pos).
    const BoardCell& At(GridPos pos) const { return (*this)[IndexOf(pos)]; }
    BoardCell& At(GridPos pos) { return (*this)[IndexOf(pos)]; }

    // The cell across `side` of cell `index`, or -1 past the ring.
    int NeighbourIndex(int index, Side side) const;

    // Open sides of the piece in cell `index` as it stands now.
    SideSet OpenSidesAt(int index) const;

    // A player may turn a piece that exists, is not a fixed type and sits in a Regular cell.
    bool CanTurn(int index) const;
    // One forward quarter turn (a tap). Refused, leaving the cell unchanged, when !CanTurn.
    bool Turn(int index);

    // The end of a source or outlet piece that faces away from the board: of the piece's
    // first two exits, the one farther from the board holder, the second on a tie. None for a
    // Regular cell or a piece with fewer than two exits. The holder stands at the builder's
    // alignment offset (cols / 2 - 0.75, rows / 2 - 0.75), a quarter cell off the true centre,
    // which decides the choice for pieces in the ring's corners.
    std::optional<Side> OuterEnd(int index) const;

    // The cell whose outer end the water starts from: the first In cell, in board order,
    // with an outer end. None when the board has no source.
    std::optional<int> SourceIndex() const;

    // Every cell's quarter, by index; and the reverse, for applying a solver's answer.
    std::vector<int> Quarters() const;
    void SetQuarters(const std::vector<int>& quarters);

    bool operator==(const Board&) const = default;

private:
    int cols_ = 0;
    int rows_ = 0;
    std::vector<BoardCell> cells_;
};

} // namespace rivulet::puzzle
