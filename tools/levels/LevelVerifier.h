#pragma once
// Checks the shipped levels. Each level the chapter list names must load, have a solution
// record that fits it and wins (the water reaches an outlet and spills nowhere), not be won
// or open to an outlet before the first turn, and carry a budget by the rules of
// LevelBudgets that leaves three stars within reach. Across the list: difficulty rises
// through each chapter (small dips allowed), no two levels are the same puzzle turned or
// mirrored, and the chapter list and the files agree.

#include "game/core/LevelFeatures.h"
#include "game/puzzle/Difficulty.h"

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace rivulet::tools {

// A level may fall this far below the hardest level before it in its chapter.
inline constexpr double kAllowedDip = 0.15;

struct LevelReport {
    std::string name; // "Level_0_3"
    int chapter = -1; // -1 for a report about the list itself or a file it does not name
    int level = -1;
    std::vector<std::string> problems; // empty when the level passes
    int cols = 0;
    int rows = 0;
    game::LevelFeatures features;
    std::optional<puzzle::Difficulty> difficulty; // when the level could be solved
    std::string summary;                          // mode, budget and fewest turns
};

// Every level of the chapter list in `resourcesFolder`, plus a report for any level or
// solution record the list does not name. The resources folder setting is changed for the
// duration.
std::vector<LevelReport> VerifyShippedLevels(const std::filesystem::path& resourcesFolder);

// The difficulty table of `reports`, one row per rated level.
std::string DifficultyTable(const std::vector<LevelReport>& reports);

} // namespace rivulet::tools
