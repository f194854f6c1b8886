#pragma once
// The orientations a cell can be brought to by taps, and what they cost. A tap only turns a
// piece forwards, so reaching quarter q from quarter c takes (q - c) mod 4 taps; turns that
// give the same open sides (a straight after a half turn) are one choice at its lower cost.

#include "game/puzzle/Board.h"

#include <array>
#include <vector>

namespace rivulet::puzzle {

struct Orientation {
    int quarter = 0;
    SideSet sides;
    int turns = 0;
};

// At most four distinct choices, cheapest first.
struct OrientationChoices {
    std::array<Orientation, kSideCount> choices{};
    int count = 0;

    const Orientation* begin() const { return choices.data(); }
    const Orientation* end() const { return choices.data() + count; }
};

// Choices for cell `index` of `board`: only its current orientation when it cannot turn,
// none at all for an Empty cell.
OrientationChoices OrientationsOf(const Board& board, int index);

// Taps that bring every piece of `board` to `quarters` (a piece that cannot turn must already
// be there; -1 when one is not, or when the sizes differ). Empty cells have no orientation.
int CountTurns(const Board& board, const std::vector<int>& quarters);

} // namespace rivulet::puzzle
