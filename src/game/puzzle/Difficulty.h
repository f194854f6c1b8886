#pragma once
// How hard a board is to win, rated from its cheapest answer. The parts are what a player
// meets: taps, the pieces to find and turn, how much the search had to rule out, the size of
// the board to look over, and how many other layouts would also win (every one makes the
// way easier to stumble on).

#include "game/puzzle/Board.h"
#include "game/puzzle/Solver.h"

#include <cstdint>

namespace rivulet::puzzle {

// Winning layouts are counted within this many taps of the fewest, and no further than
// kRouteCap (a board with that many ways to win is open country whatever the exact count).
inline constexpr int kRouteSlack = 2;
inline constexpr int kRouteCap = 16;

struct Difficulty {
    int fewestTurns = 0;
    int piecesToTurn = 0;         // watered pieces whose channels must change
    std::int64_t searchSteps = 0; // the solver's steps to its answer
    int cells = 0;                // inner cells
    int routes = 0;               // winning layouts within kRouteSlack taps of the fewest
    double score = 0.0;
};

// The rating of `board` with `answer`, its cheapest answer (Solve's, status Solved).
Difficulty RateDifficulty(const Board& board, const SolveResult& answer);

// The parts weighed into one number; higher is harder.
double DifficultyScore(const Difficulty& difficulty);

} // namespace rivulet::puzzle
