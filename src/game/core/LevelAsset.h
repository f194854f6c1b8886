#pragma once
// The level record: one per level, stored as "Level_<chapter>_<level>". A solution record
// has the same form (see LevelBoard.h).

#include "engine/core/JsonReader.h"
#include "engine/core/Result.h"
#include "game/core/CellRecord.h"
#include "game/core/LevelAndChapterNum.h"
#include "game/core/LevelFeatures.h"
#include "game/core/RecordFault.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace rivulet::game {

struct LevelAsset {
    // Boards larger than this are not a level anyone made. It bounds the memory a malformed
    // record can ask for and keeps frames fast: a frame costs about 0.4 us per piece while
    // playing (bench/level_frame), so 64 x 64 stays near 2 ms where 100 x 100 took several.
    static constexpr std::int32_t kMaxSide = 64;

    LevelAndChapterNum id;
    std::int32_t Cols = 0; // inner columns
    std::int32_t Rows = 0; // inner rows
    // One entry per cell, border ring included, in board order; the order and count are kept
    // as stored (an entry's index is its cell's index on the board).
    std::vector<CellRecord> LevelGrid;
    game::LevelFeatures LevelFeatures;

    // Parses and checks a whole record; nothing is returned unless all of it is sound.
    static engine::Result<LevelAsset> FromJson(const engine::Json& json, std::string_view fileName);
    engine::Json ToJson() const;

    // The first fault of a record built in code: sizes within 1..kMaxSide, every cell on the
    // board or its ring, no two cells in one place. FromJson applies the same checks.
    std::optional<RecordFault> FindFault() const;

    bool IsBorderCell(const CellRecord& cell) const { return cell.IsBorderCell(Cols, Rows); }

    bool operator==(const LevelAsset&) const = default;
};

} // namespace rivulet::game
