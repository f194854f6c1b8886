#pragma once
// Between level records and the pure puzzle model: the board a record describes, the
// solution record of a won board, and the checks that a solution fits its level. The level
// tool, the hint and the cross-checks of the water network use these.
//
// A solution record is a LevelAsset of the level's form: entry i is entry i of the level,
// with the orientation its piece has in the won board and its ShapeType when the piece is
// fully watered there, Empty otherwise. Cells without an inner piece (empty and border
// cells) keep the level's rotation and are Empty.

#include "engine/core/Result.h"
#include "game/core/LevelAsset.h"
#include "game/core/RecordFault.h"
#include "game/puzzle/Board.h"

#include <optional>

namespace rivulet::game {

// The board of `level`; an error (naming the field) when the record has a fault. Ring
// cells the record leaves out stay Empty.
engine::Result<puzzle::Board> ToPuzzleBoard(const LevelAsset& level);

// The first way `solution` does not fit `level`: a different id or size, another number of
// entries, an entry at another position or with another role, a piece type other than the
// level's, a piece on the border, or a fixed piece in an orientation it cannot be turned to.
std::optional<RecordFault> FindSolutionMismatch(const LevelAsset& level, const LevelAsset& solution);

// Turns every piece that `solution` names to its orientation there. `board` is the board of
// the level that `solution` fits.
void ApplySolution(puzzle::Board& board, const LevelAsset& level, const LevelAsset& solution);

// The solution record of `level` as played into `answer` (the level's board, turned).
LevelAsset MakeSolutionRecord(const LevelAsset& level, const puzzle::Board& answer);

// The board index of a level entry.
int BoardIndexOf(const puzzle::Board& board, const CellRecord& cell);

} // namespace rivulet::game
