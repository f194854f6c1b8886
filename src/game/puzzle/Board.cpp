/*
 * Keeps the board in one flat vector and converts between grid positions and indices, with the
 * ring's offset of one added and removed in a single pair of methods. Neighbour lookup and the
 * outer-end choice build on that pair, while turning, reading and writing quarters work on the
 * same cells. An index passed in must be valid, as operator[] does no bounds check.
 */
#include "game/puzzle/Board.h"

#include <algorithm>
#include <cstdint>

namespace rivulet::puzzle {

// cells_ is sized from the clamped members, so a 0 by 0 board still has 4 ring cells.
Board::Board(int cols, int rows)
    : cols_(std::max(cols, 0)), rows_(std::max(rows, 0)),
      cells_(static_cast<std::size_t>((cols_ + 2) * (rows_ + 2))) {}

bool Board::Contains(GridPos pos) const {
    return pos.x >= -1 && pos.x <= cols_ && pos.z >= -1 && pos.z <= rows_;
}

bool Board::IsBorder(GridPos pos) const {
    return Contains(pos) && (pos.x == -1 || pos.z == -1 || pos.x == cols_ || pos.z == rows_);
}

int Board::IndexOf(GridPos pos) const {
    if (!Contains(pos)) return -1;
    // With rows 2 each column holds 4 cells, so (0, 0) has index 1 * 4 + 1 = 5, and PositionOf(5)
    // gives (0, 0) back.
    return (pos.x + 1) * (rows_ + 2) + (pos.z + 1);
}

GridPos Board::PositionOf(int index) const {
    const int depth = rows_ + 2;
    return {index / depth - 1, index % depth - 1};
}

int Board::NeighbourIndex(int index, Side side) const {
    const GridPos pos = PositionOf(index);
    const GridStep step = StepAcross(side);
    return IndexOf({pos.x + step.dx, pos.z + step.dz});
}

SideSet Board::OpenSidesAt(int index) const {
    const BoardCell& cell = (*this)[index];
    return OpenSides(cell.piece, cell.quarter);
}

bool Board::CanTurn(int index) const {
    const BoardCell& cell = (*this)[index];
    return cell.piece != PieceType::Empty && cell.role == CellRole::Regular && !IsFixedType(cell.piece);
}

bool Board::Turn(int index) {
    if (!CanTurn(index)) return false;
    BoardCell& cell = (*this)[index];
    cell.quarter = NormalQuarter(cell.quarter + 1);
    return true;
}

std::optional<Side> Board::OuterEnd(int index) const {
    const BoardCell& cell = (*this)[index];
    if (cell.role == CellRole::Regular) return std::nullopt;
    const ExitList exits = ExitsOf(cell.piece, cell.quarter);
    if (exits.count < 2) return std::nullopt;

    // Measured in quarter units so every coordinate is a whole number and the tie is exact.
    const GridPos pos = PositionOf(index);
    // Four times cols / 2 - 0.75: with cols 4 the holder is at 1.25, here 5. Cell positions scale
    // by 4 and the half step to a side becomes 2.
    const std::int64_t holderX = 2 * cols_ - 3;
    const std::int64_t holderZ = 2 * rows_ - 3;
    auto distanceSquared = [&](Side side) {
        const GridStep step = StepAcross(side);
        const std::int64_t dx = 4 * pos.x + 2 * step.dx - holderX;
        const std::int64_t dz = 4 * pos.z + 2 * step.dz - holderZ;
        return dx * dx + dz * dz;
    };
    const Side first = exits.sides[0];
    const Side second = exits.sides[1];
    return distanceSquared(first) > distanceSquared(second) ? first : second;
}

std::optional<int> Board::SourceIndex() const {
    for (int index = 0; index < CellCount(); ++index)
        if ((*this)[index].role == CellRole::In && OuterEnd(index)) return index;
    return std::nullopt;
}

std::vector<int> Board::Quarters() const {
    std::vector<int> quarters;
    quarters.reserve(cells_.size());
    for (const BoardCell& cell : cells_)
        quarters.push_back(cell.quarter);
    return quarters;
}

void Board::SetQuarters(const std::vector<int>& quarters) {
    // A short list leaves the remaining cells as they are, and extra entries are ignored.
    const std::size_t count = std::min(quarters.size(), cells_.size());
    for (std::size_t i = 0; i < count; ++i)
        cells_[i].quarter = NormalQuarter(quarters[i]);
}

} // namespace rivulet::puzzle
