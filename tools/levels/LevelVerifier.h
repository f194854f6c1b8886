#pragma once
// Checks the shipped levels: every level the chapter list names has a sound record and a
// solution record that fits it, the solution wins the board (the water reaches an outlet
// and spills nowhere), and the fewest turns that win fit the level's budget.

#include <filesystem>
#include <string>
#include <vector>

namespace rivulet::tools {

struct LevelReport {
    std::string name;                  // "Level_0_3"
    std::vector<std::string> problems; // empty when the level passes
    std::string summary;               // mode, budget and fewest turns, for a passing level
};

// Verifies every level of the chapter list in `resourcesFolder`, plus a report for any level
// record the list does not name. The resources folder setting is changed for the duration.
std::vector<LevelReport> VerifyShippedLevels(const std::filesystem::path& resourcesFolder);

} // namespace rivulet::tools
