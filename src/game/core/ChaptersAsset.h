#pragma once
// The chapter list, stored as "Chapters": entry i is chapter i.

#include "engine/core/JsonReader.h"
#include "engine/core/Result.h"
#include "game/core/ChapterStruct.h"

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace rivulet::game {

struct ChaptersAsset {
    // As many as the progress may hold.
    static constexpr size_t kMaxChapters = 256;

    std::vector<ChapterStruct> Chapters;

    // Parses and checks the whole list (1 to kMaxChapters chapters); the game needs at least
    // one chapter to start in.
    static engine::Result<ChaptersAsset> FromJson(const engine::Json& json, std::string_view fileName);
    engine::Json ToJson() const;

    // Holds each chapter's levelsCount to the level records that exist, counted from level 0
    // to the first missing one (`exists(chapter, level)`); a chapter without its level 0
    // ends the list there, since chapters are numbered by their place. Returns one line per
    // change, naming the chapter and both counts; none when the list matches the records.
    std::vector<std::string> HoldToLevelRecords(const std::function<bool(int chapter, int level)>& exists);

    bool operator==(const ChaptersAsset&) const = default;
};

} // namespace rivulet::game
