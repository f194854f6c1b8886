#include "LevelLikeness.h"

#include <algorithm>
#include <array>
#include <cstdlib>

namespace rivulet::tools {

namespace {

using puzzle::Side;

// One of the eight ways to turn or mirror a board: a 2 x 2 matrix applied to grid steps.
struct Symmetry {
    int xx, xz, zx, zz; // (dx, dz) -> (xx dx + xz dz, zx dx + zz dz)
};
constexpr std::array<Symmetry, 8> kSymmetries = {{
    {1, 0, 0, 1},   // as it is
    {0, 1, -1, 0},  // a quarter turn
    {-1, 0, 0, -1}, // a half turn
    {0, -1, 1, 0},  // three quarters
    {-1, 0, 0, 1},  // mirrored left to right
    {1, 0, 0, -1},  // mirrored front to back
    {0, 1, 1, 0},   // mirrored along one diagonal
    {0, -1, -1, 0}, // and the other
}};

struct Step {
    int dx;
    int dz;
};
Step Apply(const Symmetry& s, Step step) {
    return {s.xx * step.dx + s.xz * step.dz, s.zx * step.dx + s.zz * step.dz};
}

Side SideOfStep(Step step) {
    for (Side side : puzzle::kAllSides) {
        const puzzle::GridStep across = puzzle::StepAcross(side);
        if (across.dx == step.dx && across.dz == step.dz) return side;
    }
    return Side::PlusZ;
}

puzzle::SideSet Transformed(const Symmetry& s, puzzle::SideSet sides) {
    puzzle::SideSet result;
    for (Side side : puzzle::kAllSides) {
        if (!sides.Has(side)) continue;
        const puzzle::GridStep step = puzzle::StepAcross(side);
        result.Add(SideOfStep(Apply(s, {step.dx, step.dz})));
    }
    return result;
}

// A cell as the key writes it: its piece, and its open sides when they cannot change.
char PieceLetter(puzzle::PieceType type) {
    return static_cast<char>('a' + static_cast<int>(type));
}

std::string CellCode(const puzzle::Board& board, int index, const Symmetry& s) {
    const puzzle::BoardCell& cell = board[index];
    std::string code{PieceLetter(cell.piece), static_cast<char>('0' + static_cast<int>(cell.role))};
    if (cell.piece != puzzle::PieceType::Empty && !board.CanTurn(index))
        code += static_cast<char>('A' + Transformed(s, board.OpenSidesAt(index)).Bits());
    return code;
}

std::string KeyUnder(const puzzle::Board& board, const Symmetry& s) {
    // Ring included: positions run from -1 to cols (rows). The transformed grid keeps its
    // corner at the smallest transformed coordinates.
    const int width = board.Cols() + 2;
    const int depth = board.Rows() + 2;
    const Step size = Apply(s, {width - 1, depth - 1});
    const int newWidth = std::abs(size.dx) + 1;
    const int newDepth = std::abs(size.dz) + 1;
    const int shiftX = std::min(0, size.dx);
    const int shiftZ = std::min(0, size.dz);
    std::vector<std::string> cells(static_cast<std::size_t>(newWidth * newDepth));
    for (int index = 0; index < board.CellCount(); ++index) {
        const puzzle::GridPos pos = board.PositionOf(index);
        const Step moved = Apply(s, {pos.x + 1, pos.z + 1});
        const int x = moved.dx - shiftX;
        const int z = moved.dz - shiftZ;
        cells[static_cast<std::size_t>(z * newWidth + x)] = CellCode(board, index, s);
    }
    std::string key = std::to_string(newWidth) + "x" + std::to_string(newDepth) + ":";
    for (const std::string& cell : cells)
        key += cell;
    return key;
}

} // namespace

std::string LikenessKey(const puzzle::Board& board) {
    std::string best;
    for (const Symmetry& s : kSymmetries) {
        std::string key = KeyUnder(board, s);
        if (best.empty() || key < best) best = std::move(key);
    }
    return best;
}

} // namespace rivulet::tools
