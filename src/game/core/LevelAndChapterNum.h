#pragma once
// Which level a record is: chapter and level, both counted from 0.

#include "engine/core/JsonReader.h"

#include <cstdint>

namespace rivulet::game {

struct LevelAndChapterNum {
    std::int32_t ChapterNum = 0;
    std::int32_t LevelNum = 0;

    // Reads the fields of `node`; errors go to the reader. Both numbers must be 0 or more.
    static LevelAndChapterNum FromJson(engine::JsonReader& node);
    engine::Json ToJson() const;

    bool operator==(const LevelAndChapterNum&) const = default;
};

} // namespace rivulet::game
