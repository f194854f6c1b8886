#pragma once
// A quick first answer for the solver: one channel from the source to an outlet through
// two-ended pieces, each cell entered from one side and left by another, with the fewest
// taps a shortest-path walk over (cell, side entered) finds. A walk may pass a cell twice,
// which no layout can do; the cell it passed twice is then barred and the walk tried again.
// Often this channel is already the best answer, and when it is not it still gives the
// search a budget to cut against from its first step.

#include "game/puzzle/SearchSpace.h"

#include <optional>
#include <vector>

namespace rivulet::puzzle {

struct ChannelAnswer {
    std::vector<int> quarters; // every cell's orientation, cells off the channel unchanged
    int turns = 0;
};

// None when no channel is found within a few tries. The answer always wins the board.
std::optional<ChannelAnswer> CheapestChannel(const Board& board, const SearchSpace& space);

} // namespace rivulet::puzzle
