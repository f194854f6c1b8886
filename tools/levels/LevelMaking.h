#pragma once
// Making levels from plans: a draw that meets the targets, its budget by the rules, and its
// level and solution records; a whole chapter, sorted by difficulty after the levels that
// keep the plan's order.

#include "LevelPlan.h"

#include "engine/core/Result.h"
#include "game/core/LevelAsset.h"
#include "game/puzzle/LevelDraw.h"

#include <vector>

namespace rivulet::tools {

struct MadeLevel {
    game::LevelAsset level;
    game::LevelAsset solution;
    puzzle::DrawnLevel drawn;
    std::string idea;
};

engine::Result<MadeLevel> MakeLevel(const LevelPlan& plan, int chapter, int number);

// Every level of `plan` as level 0, 1, ... of chapter `chapter`.
engine::Result<std::vector<MadeLevel>> MakeChapter(const ChapterPlan& plan, int chapter);

} // namespace rivulet::tools
