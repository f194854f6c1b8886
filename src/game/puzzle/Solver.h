#pragma once
// Finds the orientations that win a board (an outlet holds water and nothing spills) with
// the fewest taps. Used by the level tool to write and check solution records, by the hint
// and by tests that cross-check the game's water against this model.
//
// The search grows the watered region from the source: every open exit of a watered piece
// must be met by a neighbour turned to face it, so each step picks the neighbour with the
// fewest fitting orientations and tries them cheapest first. Pieces that stay dry keep
// their orientation, so the cost is the taps spent on the watered pieces. A branch is cut
// when its taps plus a lower bound on the taps still to come reach the budget: the larger of
// the cheapest way to meet every open exit and the fewest taps from an open exit to an
// outlet. The budget rises in rounds, from nothing to the least bound the last round cut at,
// so the first round that finds an answer has found the cheapest; a cheapest single channel
// (Channel) caps the rounds from the start. Orientations that could never be met are
// dropped before the search (SearchSpace). Every answer is confirmed by Flood before it is
// kept.

#include "game/puzzle/Board.h"

#include <cstdint>
#include <vector>

namespace rivulet::puzzle {

struct SolverLimits {
    // Answers needing more taps are not looked for; negative means no budget.
    int maxTurns = -1;
    // Search steps before giving up; keeps a tool responsive on an unexpectedly hard board.
    std::int64_t maxSteps = 5'000'000;
};

enum class SolveStatus {
    Solved,     // `quarters` wins the board with the fewest taps
    Unsolvable, // no orientation wins within the budget
    GaveUp,     // the step limit ran out; `quarters` holds the best answer found, if any
};

struct SolveResult {
    SolveStatus status = SolveStatus::Unsolvable;
    std::vector<int> quarters; // every cell's orientation in the answer (dry pieces unchanged)
    int turns = 0;             // taps from the board as given to `quarters`
    std::int64_t steps = 0;
    bool HasAnswer() const { return !quarters.empty(); }
};

SolveResult Solve(const Board& board, const SolverLimits& limits = {});

struct RouteCount {
    int routes = 0;        // winning layouts found
    bool complete = false; // every one was counted: neither `limit` nor the step limit cut it short
    std::int64_t steps = 0;
};

// Winning layouts within `maxTurns` taps, counted up to `limit`. Layouts differ in which
// pieces hold water or which of their ends are open; dry pieces never count. Tells a level
// with one clear route from one that many routes win.
RouteCount CountRoutes(const Board& board, int maxTurns, int limit, std::int64_t maxSteps = 5'000'000);

} // namespace rivulet::puzzle
