#pragma once
// The plan the shipped chapters are drawn from: per chapter its name, how many of its first
// levels keep the plan's order ("keepFirst": a teaching chapter keeps all) before the rest
// are sorted by difficulty once drawn, and per level the targets of its draw. A level's
// keys override its chapter's "defaults":
//
//   cols, rows             board size                    mode    "simple", "turns" or "water"
//   turns [low, high]      fewest taps that win          seed    the draw's seed
//   difficulty [low, high] the difficulty score (Difficulty.h)
//   fill, fixed, special   shares (GeneratorOptions)     idea    what the level is there to show
//   straights, corners, tees   weights of filler pieces
//   specials [names]       "watermill", "screw", "geyser"
//   outlets, loops, wander     the planted channel
//   routes                 winning layouts allowed near the fewest taps
//   routeTees, routeFixed, routeSpecials, routeCorners, outletsReached
//                          what the winning route must hold at least
//   mostRouteCorners       and the corners it may hold at most
//
// Unknown keys and values out of range are errors naming the chapter, the level and the key.

#include "engine/core/Result.h"
#include "game/core/Enums.h"
#include "game/puzzle/LevelDraw.h"

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace rivulet::tools {

struct LevelPlan {
    puzzle::LevelTargets targets;
    game::GameModesEnum mode = game::GameModesEnum::Simple;
    std::uint64_t seed = 1;
    std::string idea;
};

struct ChapterPlan {
    std::string name;
    int keepFirst = 0; // levels that keep the plan's order before the rest are sorted
    std::vector<LevelPlan> levels;
};

struct Plan {
    std::vector<ChapterPlan> chapters;
};

engine::Result<Plan> ReadPlan(const std::filesystem::path& file);

// "simple", "turns", "water"; none for anything else.
std::optional<game::GameModesEnum> ModeFromName(const std::string& name);

} // namespace rivulet::tools
