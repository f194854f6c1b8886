#pragma once
// One chapter's standing in the player's progress, and the progress list made of them.

#include "game/core/Enums.h"

#include <string>
#include <vector>

namespace rivulet::game {

struct LevelsData {
    // Entry j is the state of level j of the chapter; levels past the end are Locked.
    std::vector<LevelStateEnum> LevelsState;
    // The game always writes "" and never reads it; kept so that a file round-trips unchanged.
    std::string name;

    bool operator==(const LevelsData&) const = default;
};

// Entry i belongs to chapter i. Never empty once created, and neither is any LevelsState.
using ChaptersList = std::vector<LevelsData>;

} // namespace rivulet::game
