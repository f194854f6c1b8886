#pragma once
// Random boards from a seed, for the level tool and for tests that cross-check the game's
// water against this model. The same seed and options give the same board on every
// platform (the generator carries its own random source rather than the standard
// distributions, whose output differs between libraries).
//
// A planted board holds a channel that wins: a winding path from the source to the first
// outlet, a branch from it to every further outlet, and loops that leave it and rejoin it;
// where a branch or loop leaves or joins, the channel's piece is a tee. The rest of the
// board is filled with pieces drawn from the mix, then every turnable piece is scrambled.

#include "game/puzzle/Board.h"

#include <cstdint>
#include <vector>

namespace rivulet::puzzle {

struct PieceMix {
    // Relative weights of the pieces that fill the cells off the channel.
    double straights = 1.0;
    double corners = 1.0;
    double tees = 1.0;
    // Special pieces that may stand in for a channel straight; none: specialRatio has no effect.
    bool watermill = true;
    bool screw = true;
    bool geyser = true;
};

struct GeneratorOptions {
    int cols = 4;
    int rows = 4;
    // Plant a winning channel, so the board is solvable; without it every inner cell gets a
    // random piece and the board may well be unsolvable.
    bool plantPath = true;
    // Share of the inner cells off the channel that hold a piece (the rest stay Empty).
    double fillRatio = 1.0;
    // Share of channel pieces made fixed; they keep the channel's orientation.
    double fixedRatio = 0.0;
    // Share of channel straights replaced by a special piece (watermill, screw, geyser).
    double specialRatio = 0.0;
    // Turn every turnable piece to a random orientation.
    bool scramble = true;

    // Outlets on the ring; the planted channel reaches every one.
    int outlets = 1;
    // Side channels that leave the planted channel at a tee and rejoin it at another.
    int loops = 0;
    // How freely the planted paths wander: 0 heads straight for the goal, 1 walks at random.
    double wander = 1.0;
    PieceMix mix;
};

struct GeneratedBoard {
    Board board;
    // Orientations that win: the planted channel with every other piece as generated.
    // Empty when no channel was planted.
    std::vector<int> plantedQuarters;
    // Cell indices of the planted channel: the path from the source to the first outlet in
    // order, then the cells of its branches and loops.
    std::vector<int> channel;
};

// Sizes below 1 are raised to 1. One source and `outlets` outlets (at least one), on
// different ring cells that are not corners, each turned so its inner end faces the board.
// A branch or loop that finds no room is left out.
GeneratedBoard GenerateBoard(const GeneratorOptions& options, std::uint64_t seed);

} // namespace rivulet::puzzle
