/*
 * Joins a prefix, the chapter, an underscore and the level. The underscore keeps pairs apart:
 * chapter 1, level 12 ends in "1_12", chapter 11, level 2 in "11_2".
 */
#include "game/core/RecordNames.h"

namespace rivulet::game {

namespace {

std::string Numbered(const char* prefix, int chapter, int level) {
    return prefix + std::to_string(chapter) + "_" + std::to_string(level);
}

} // namespace

std::string LevelRecordName(int chapter, int level) {
    return Numbered("Level_", chapter, level);
}

std::string LevelSolutionName(int chapter, int level) {
    return Numbered("LevelSolutions/Level_", chapter, level);
}

std::string LevelEnvironmentName(int chapter, int level) {
    return Numbered("Levels_environments/level_", chapter, level);
}

} // namespace rivulet::game
