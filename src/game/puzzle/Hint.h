#pragma once
// The hint: which piece to turn next on the way to a level's stored solution. A piece is in
// place when it shows the open sides the solution gives it, whatever its angle: a straight
// half a turn from the stored orientation carries the water just the same, and pointing at
// it would cost the player two wasted taps.

#include "game/puzzle/PieceType.h"

#include <optional>
#include <span>

namespace rivulet::puzzle {

struct HintCell {
    PieceType piece = PieceType::Empty;
    int quarter = 0;           // as the piece stands now
    std::optional<int> wanted; // its quarter in the solution; none when the solution leaves it out
};

// The quarter nearest to an angle in degrees (any sign, any number of turns), so that a piece
// up to 45 degrees off a quarter counts as standing on it.
int NearestQuarter(float degrees);

// Whether the piece shows the open sides of its wanted orientation; true when nothing is wanted.
bool InPlace(const HintCell& cell);

// The first cell, in the given order, that is not in place; none when every one is.
std::optional<int> NextCellToTurn(std::span<const HintCell> cells);

} // namespace rivulet::puzzle
