#pragma once
// Stores a made level in a resources folder in one step: its record, its solution record
// and its chapter's entry in the chapter list. Each file is written whole or not at all, the
// chapter list last, so a failure never leaves the list naming a level that is not there.

#include "game/core/LevelAsset.h"

#include <filesystem>
#include <optional>
#include <string>

namespace rivulet::tools {

struct ChapterEntry {
    std::string name;     // used when the chapter is new, or to rename it when not empty
    int levelsCount = -1; // the chapter's level count from now on; -1: at least up to this level
};

// An error message, or none when every file was written. The chapter must exist or be the
// next one.
std::optional<std::string> WriteLevel(const std::filesystem::path& folder, const game::LevelAsset& level,
                                      const game::LevelAsset& solution, const ChapterEntry& chapter);

// Sets the chapter list's entry for `chapterNumber`, adding it when it is the next chapter;
// an error for a chapter further on, which would leave a chapter of no levels between.
std::optional<std::string> WriteChapterEntry(const std::filesystem::path& folder, int chapterNumber,
                                             const ChapterEntry& chapter, int atLeastLevels);

} // namespace rivulet::tools
