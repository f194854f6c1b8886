#pragma once
// Random boards from a seed, for the level tool and for tests that cross-check the game's
// water against this model. The same seed and options give the same board on every
// platform (the generator carries its own random source rather than the standard
// distributions, whose output differs between libraries).

#include "game/puzzle/Board.h"

#include <cstdint>
#include <vector>

namespace rivulet::puzzle {

struct GeneratorOptions {
    int cols = 4;
    int rows = 4;
    // Plant a winding channel from the source to the outlet, so the board is solvable; without
    // it every inner cell gets a random piece and the board may well be unsolvable.
    bool plantPath = true;
    // Share of the inner cells off the channel that hold a piece (the rest stay Empty).
    double fillRatio = 1.0;
    // Share of channel pieces made fixed; they keep the channel's orientation.
    double fixedRatio = 0.0;
    // Share of channel straights replaced by a special piece (watermill, screw, geyser).
    double specialRatio = 0.0;
    // Turn every turnable piece to a random orientation.
    bool scramble = true;
};

struct GeneratedBoard {
    Board board;
    // Orientations that win: the planted channel with every other piece as generated.
    // Empty when no channel was planted.
    std::vector<int> plantedQuarters;
    std::vector<int> channel; // cell indices of the planted channel, source to outlet
};

// Sizes below 1 are raised to 1. One source and one outlet, on different ring cells that are
// not corners, each turned so its inner end faces the board.
GeneratedBoard GenerateBoard(const GeneratorOptions& options, std::uint64_t seed);

} // namespace rivulet::puzzle
