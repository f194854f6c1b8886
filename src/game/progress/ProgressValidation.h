#pragma once
// What a progress list from outside (the save file, cloud content, an imported file) must
// satisfy before the game installs it. The bounds are far above any real progress and
// exist so that hostile data cannot make the menus build thousands of buttons.

#include "game/progress/LevelsData.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace rivulet::game {

class ProgressValidation {
public:
    static constexpr size_t kMaxChapters = 256;
    static constexpr size_t kMaxLevelsPerChapter = 1024;

    // Whether `value` is one of the LevelStateEnum values.
    static bool IsLevelState(int64_t value);

    // Absent when the list can be installed: 1 to kMaxChapters entries, each with 1 to
    // kMaxLevelsPerChapter states. Otherwise the first problem, naming the field as
    // `listName`[i].LevelsState.
    static std::optional<std::string> CheckCounts(const ChaptersList& chapters, std::string_view listName);
};

} // namespace rivulet::game
