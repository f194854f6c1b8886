/*
 * Converts a chapter and level pair to and from JSON; each number may be 0 up to the largest
 * signed 32-bit value, and whether such a level exists is not checked here.
 */
#include "game/core/LevelAndChapterNum.h"

#include <limits>
#include <nlohmann/json.hpp>

namespace rivulet::game {

LevelAndChapterNum LevelAndChapterNum::FromJson(engine::JsonReader& node) {
    constexpr std::int32_t kMax = std::numeric_limits<std::int32_t>::max();
    LevelAndChapterNum staged;
    staged.ChapterNum = node.Int("ChapterNum", 0, kMax);
    staged.LevelNum = node.Int("LevelNum", 0, kMax);
    return staged;
}

engine::Json LevelAndChapterNum::ToJson() const {
    engine::Json json = engine::Json::object();
    json["ChapterNum"] = ChapterNum;
    json["LevelNum"] = LevelNum;
    return json;
}

} // namespace rivulet::game
