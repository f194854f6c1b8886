#pragma once
// One chapter of the chapter list.

#include "engine/core/JsonReader.h"

#include <glm/vec3.hpp>

#include <cstdint>
#include <string>

namespace rivulet::game {

struct ChapterStruct {
    // Far above any real chapter, and the most a chapter's progress may hold; a count past
    // it is damage, and would have the menu build that many buttons.
    static constexpr std::int32_t kMaxLevels = 1024;

    std::string name; // not shown anywhere; helps whoever edits the list
    std::int32_t levelsCount = 0;
    glm::vec3 finalLevelCameraPos{0.0f}; // where the camera goes after the chapter's last level

    // Reads the fields of `node`; errors go to the reader. A chapter has 1 to kMaxLevels
    // levels (its last level is levelsCount - 1).
    static ChapterStruct FromJson(engine::JsonReader& node);
    engine::Json ToJson() const;

    bool operator==(const ChapterStruct&) const = default;
};

} // namespace rivulet::game
