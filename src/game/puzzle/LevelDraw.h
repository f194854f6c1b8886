#pragma once
// Drawing a level to order: boards are generated, seed after seed, until one meets every
// target: a cheapest answer within a range of taps, a route that is the only way (or one
// of few ways) to win near that cost, the pieces that the level is meant to show standing
// on that route, and a difficulty score within a range. Boards the water already wins, or reaches an outlet
// of, before the first tap are never taken.

#include "game/puzzle/Difficulty.h"
#include "game/puzzle/Generator.h"
#include "game/puzzle/Solver.h"

#include <cstdint>
#include <optional>
#include <string>

namespace rivulet::puzzle {

struct LevelTargets {
    GeneratorOptions board;
    int fewestTurns = 1;  // the cheapest answer needs at least this many taps
    int mostTurns = 1000; // and at most this many
    // Winning layouts allowed within kRouteSlack taps of the fewest; 1 asks for a single
    // clear route.
    int maxRoutes = 1;
    // Pieces the winning route must hold water in, at least.
    int routeTees = 0;
    int routeFixed = 0;
    int routeSpecials = 0;
    int routeCorners = 0;
    int mostRouteCorners = 1000; // 0 asks for a route of straights alone
    int outletsReached = 1;      // outlets the winning route must reach
    // The difficulty score (Difficulty.h) the level must have.
    double easiest = 0.0;
    double hardest = 1e9;
    int maxDraws = 20000;
};

struct DrawnLevel {
    Board board;
    SolveResult answer;
    Difficulty difficulty;
    std::uint64_t seed = 0; // the board's own seed: GenerateBoard(targets.board, seed) gives it again
    int draws = 0;          // boards drawn, this one included
};

// Why the last board drawn was turned down, for a designer whose targets cannot be met.
struct DrawFailure {
    int draws = 0;
    std::string commonest; // the reason most boards were turned down for
};

// The first board drawn from `seed` that meets `targets`, or why none did within maxDraws.
std::optional<DrawnLevel> DrawLevel(const LevelTargets& targets, std::uint64_t seed,
                                    DrawFailure* failure = nullptr);

} // namespace rivulet::puzzle
