#pragma once
// What each cell may become in a winning layout, worked out once before a search. An
// orientation is worth trying only when every open side it shows could be met: a side
// facing the border ring, an empty cell or a piece that can never open back would spill.
// Dropping those, over and over until nothing more drops, leaves fixed pieces and the
// cells around them with far fewer choices, which is where most dead ends of a search
// would otherwise be found, one by one, deep down.
//
// It also keeps, for every cell and side, the fewest taps that could carry water entered
// there on to an outlet (every piece counted as if it needed no other end met): a bound
// the search uses to cut a region that has wandered far from every outlet.

#include "game/puzzle/Board.h"
#include "game/puzzle/Orientations.h"

#include <limits>
#include <optional>
#include <vector>

namespace rivulet::puzzle {

struct SearchSpace {
    std::optional<int> source;               // the cell the water starts from
    std::vector<OrientationChoices> choices; // by cell: orientations worth trying, cheapest first
    std::vector<SideSet> terminal;           // by cell: ends that need no partner (source, outlets)
    std::vector<bool> outlet;                // by cell: an outlet whose outer end wins
    std::vector<int> tapsToOutlet;           // by cell * 4 + side entered; kNoWay when none

    static constexpr int kNoWay = std::numeric_limits<int>::max();

    // A cell with no choice left can never hold water in a winning layout.
    bool CanHoldWater(int cell) const { return choices[static_cast<std::size_t>(cell)].count > 0; }
    int TapsToOutlet(int cell, Side entered) const {
        return tapsToOutlet[static_cast<std::size_t>(cell * kSideCount + SideIndex(entered))];
    }
};

SearchSpace MakeSearchSpace(const Board& board);

} // namespace rivulet::puzzle
