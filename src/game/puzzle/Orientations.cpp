/*
 * Lists the distinct layouts a cell can be tapped into, and adds up the taps between a board and a
 * set of target quarters.
 */
#include "game/puzzle/Orientations.h"

#include <algorithm>

namespace rivulet::puzzle {

OrientationChoices OrientationsOf(const Board& board, int index) {
    const BoardCell& cell = board[index];
    OrientationChoices result;
    if (cell.piece == PieceType::Empty) return result;
    if (!board.CanTurn(index)) {
        result.choices[result.count++] = {cell.quarter, board.OpenSidesAt(index), 0};
        return result;
    }
    // Walking the taps in order meets each distinct layout first at its fewest taps.
    for (int turns = 0; turns < kSideCount; ++turns) {
        const int quarter = NormalQuarter(cell.quarter + turns);
        const SideSet sides = OpenSides(cell.piece, quarter);
        // A Straight at quarter 1 yields two choices, quarter 1 for 0 taps and quarter 2 for 1;
        // the next two turns repeat those sides.
        const bool seen = std::any_of(result.begin(), result.end(),
                                      [&](const Orientation& known) { return known.sides == sides; });
        if (!seen) result.choices[result.count++] = {quarter, sides, turns};
    }
    return result;
}

int CountTurns(const Board& board, const std::vector<int>& quarters) {
    if (static_cast<int>(quarters.size()) != board.CellCount()) return -1;
    int total = 0;
    for (int index = 0; index < board.CellCount(); ++index) {
        if (board[index].piece == PieceType::Empty) continue;
        const int turns = TurnsBetween(board[index].quarter, quarters[static_cast<std::size_t>(index)]);
        // Compares quarters, not open sides: a StraightFixed asked for its half turn gives -1
        // although it would look the same.
        if (turns != 0 && !board.CanTurn(index)) return -1;
        total += turns;
    }
    return total;
}

} // namespace rivulet::puzzle
