#pragma once
// The guided chapter's record, stored as "Tutorial": entry i of Levels belongs to level i of
// chapter 0 and names the pieces its tutorial designates (indices into the level's board, as
// its level record lists the cells). A level past the end of the list designates nothing.

#include "engine/core/JsonReader.h"
#include "engine/core/Result.h"

#include <string_view>
#include <vector>

namespace rivulet::game {

struct TutorialLevel {
    std::vector<int> arcwayIndex;
    bool operator==(const TutorialLevel&) const = default;
};

struct TutorialAsset {
    static constexpr const char* kResourceName = "Tutorial";

    std::vector<TutorialLevel> Levels;

    static engine::Result<TutorialAsset> FromJson(const engine::Json& json, std::string_view fileName);
    engine::Json ToJson() const;

    // The designated pieces of level `level` of chapter 0; empty past the list.
    std::vector<int> ArcwayIndexOf(int level) const;
    // The record as stored; empty (and the fault logged) when it is missing or malformed.
    static TutorialAsset Load();

    bool operator==(const TutorialAsset&) const = default;
};

} // namespace rivulet::game
