#pragma once
// One chapter of the chapter list.

#include "engine/core/JsonReader.h"

#include <glm/vec3.hpp>

#include <cstdint>
#include <string>

namespace rivulet::game {

struct ChapterStruct {
    std::string name; // not shown anywhere; helps whoever edits the list
    std::int32_t levelsCount = 0;
    glm::vec3 finalLevelCameraPos{0.0f}; // where the camera goes after the chapter's last level

    // Reads the fields of `node`; errors go to the reader. A chapter has at least one level,
    // since its last level is levelsCount - 1.
    static ChapterStruct FromJson(engine::JsonReader& node);
    engine::Json ToJson() const;

    bool operator==(const ChapterStruct&) const = default;
};

} // namespace rivulet::game
