/*
 * Checks values and list sizes against fixed bounds, and words the first problem for the caller to
 * report.
 */
#include "game/progress/ProgressValidation.h"

namespace rivulet::game {

// The wide parameter lets a number be tested before it is narrowed to the enum.
bool ProgressValidation::IsLevelState(int64_t value) {
    return IsEnumValue<LevelStateEnum>(value);
}

std::optional<std::string> ProgressValidation::CheckCounts(const ChaptersList& chapters,
                                                           std::string_view listName) {
    const std::string list(listName);
    if (chapters.empty()) return list + " is empty";
    if (chapters.size() > kMaxChapters)
        return list + " holds " + std::to_string(chapters.size()) + " chapters, more than " +
               std::to_string(kMaxChapters);
    // The chapter count is already bounded, so this visits at most 256 entries. An empty third
    // entry of "list" gives "list[2].LevelsState is empty".
    for (size_t i = 0; i < chapters.size(); ++i) {
        const size_t levels = chapters[i].LevelsState.size();
        const std::string field = list + "[" + std::to_string(i) + "].LevelsState";
        if (levels == 0) return field + " is empty";
        if (levels > kMaxLevelsPerChapter)
            return field + " holds " + std::to_string(levels) + " levels, more than " +
                   std::to_string(kMaxLevelsPerChapter);
    }
    return std::nullopt;
}

} // namespace rivulet::game
