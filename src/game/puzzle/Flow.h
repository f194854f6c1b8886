#pragma once
// Where the water goes on a board that stands still. Water starts at the source's outer
// end and fills the source piece; a piece that water enters carries it to all of its exits;
// at each exit it crosses into the facing exit of the neighbouring piece, or, when nothing
// faces it, either wins (an outlet's outer end) or spills. This is the settled state the
// game's water reaches once every turn has ended and every channel has filled.

#include "game/puzzle/Board.h"

#include <optional>
#include <vector>

namespace rivulet::puzzle {

// One exit: the cell it belongs to and the board side it faces.
struct ExitRef {
    int cell = -1;
    Side side = Side::PlusZ;
    constexpr bool operator==(const ExitRef&) const = default;
};

struct Flow {
    std::optional<int> source;    // none: the board has no source and no water runs
    std::vector<bool> watered;    // by cell index: water stands in this cell's piece
    std::vector<ExitRef> reached; // every exit water reached, in the order of the flood
    std::vector<ExitRef> spills;  // reached exits that nothing faces (waterfalls)
    std::vector<ExitRef> outlets; // outlet ends reached (each one a win)

    bool OutletReached() const { return !outlets.empty(); }
    bool Spilling() const { return !spills.empty(); }
    // Won in every mode: an outlet holds water and nothing spills.
    bool Solved() const { return OutletReached() && !Spilling(); }
    int WateredCount() const;
};

// The settled water of `board`. Linear in the number of cells.
Flow Flood(const Board& board);

} // namespace rivulet::puzzle
