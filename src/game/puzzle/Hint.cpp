/*
 * Picks the first cell whose open sides differ from the wanted ones, and rounds free angles to
 * quarters.
 */
#include "game/puzzle/Hint.h"

#include <cmath>

namespace rivulet::puzzle {

int NearestQuarter(float degrees) {
    // Adding 0.5 before the floor sends 45 to quarter 1 and -45 to quarter 0; reducing by 4 as a
    // double keeps the later int cast in range.
    const double quarters = std::floor(static_cast<double>(degrees) / 90.0 + 0.5);
    return NormalQuarter(static_cast<int>(std::fmod(quarters, 4.0)));
}

bool InPlace(const HintCell& cell) {
    if (!cell.wanted || cell.piece == PieceType::Empty) return true;
    return OpenSides(cell.piece, cell.quarter) == OpenSides(cell.piece, *cell.wanted);
}

std::optional<int> NextCellToTurn(std::span<const HintCell> cells) {
    for (std::size_t index = 0; index < cells.size(); ++index)
        if (!InPlace(cells[index])) return static_cast<int>(index);
    return std::nullopt;
}

} // namespace rivulet::puzzle
