#pragma once
// The chapter list, stored as "Chapters": entry i is chapter i.

#include "engine/core/JsonReader.h"
#include "engine/core/Result.h"
#include "game/core/ChapterStruct.h"

#include <string_view>
#include <vector>

namespace rivulet::game {

struct ChaptersAsset {
    std::vector<ChapterStruct> Chapters;

    // Parses and checks the whole list; the game needs at least one chapter to start in.
    static engine::Result<ChaptersAsset> FromJson(const engine::Json& json, std::string_view fileName);
    engine::Json ToJson() const;

    bool operator==(const ChaptersAsset&) const = default;
};

} // namespace rivulet::game
