#pragma once
// The stored names of the per-level records, chapter and level in plain decimal from 0.

#include <string>

namespace rivulet::game {

// "Level_" + chapter + "_" + level, e.g. "Level_0_0".
std::string LevelRecordName(int chapter, int level);
// "LevelSolutions/Level_" + chapter + "_" + level.
std::string LevelSolutionName(int chapter, int level);
// "Levels_environments/level_" + chapter + "_" + level (the level's scenery template).
std::string LevelEnvironmentName(int chapter, int level);

// The chapter list and the tuning record.
inline constexpr const char* kChaptersRecordName = "Chapters";
inline constexpr const char* kStyleRecordName = "Style";

} // namespace rivulet::game
