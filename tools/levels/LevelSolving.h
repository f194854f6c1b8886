#pragma once
// Between level records and the puzzle model for the level tool: solving a record into its
// solution record, and the record of a generated board.

#include "engine/core/Result.h"
#include "game/core/LevelAsset.h"
#include "game/puzzle/Board.h"
#include "game/puzzle/Solver.h"

namespace rivulet::tools {

struct SolvedLevel {
    puzzle::Board board; // the level's board as it opens
    puzzle::SolveResult result;
    game::LevelAsset solution; // meaningful when result.status is Solved
};

// Solves `level` with the fewest turns and makes its solution record.
engine::Result<SolvedLevel> SolveLevel(const game::LevelAsset& level);

// The level record of `board`, in the design room's column-by-column order, with every
// border cell that is not a source or an outlet Empty. Mode and budgets are Simple, 0, 0.
game::LevelAsset LevelRecordOf(const puzzle::Board& board, int chapter, int level);

} // namespace rivulet::tools
