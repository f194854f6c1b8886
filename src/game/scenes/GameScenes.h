#pragma once
// The game's scenes as the executable starts them. main registers them once and, for
// `rivulet --level C_L`, chooses the level before it loads LevelScene::kName.

#include "engine/core/Result.h"

#include <optional>
#include <string_view>
#include <utility>

namespace rivulet::engine {
class World;
}

namespace rivulet::game {

// Registers the level scene (and the board's templates) and the design room.
void RegisterGameScenes(engine::World& world);

// "C_L", chapter and level in plain decimal from 0 (as in "Level_0_2"); none for anything else.
std::optional<std::pair<int, int>> ParseLevelArgument(std::string_view text);

// Chooses the level that a level scene opened without the start-up scene builds. The record
// is read and checked now, so a missing or malformed one is an error naming it (and the
// field) before any scene is loaded; the earlier choice then stands.
engine::Result<bool> OpenLevel(int chapter, int level);

} // namespace rivulet::game
