#pragma once
// Solving a level record into its solution record, and making candidate level records.

#include "engine/core/Result.h"
#include "game/core/LevelAsset.h"
#include "game/puzzle/Generator.h"
#include "game/puzzle/Solver.h"

#include <cstdint>

namespace rivulet::tools {

struct SolvedLevel {
    puzzle::SolveResult result;
    game::LevelAsset solution; // meaningful when result.status is Solved
};

// Solves `level` with the fewest turns and makes its solution record.
engine::Result<SolvedLevel> SolveLevel(const game::LevelAsset& level);

// A level record of a generated board, in the design room's column-by-column order, with
// every border cell that is not the source or the outlet Empty.
game::LevelAsset GenerateLevel(const puzzle::GeneratorOptions& options, std::uint64_t seed, int chapter,
                               int level);

} // namespace rivulet::tools
