#pragma once
// The levels' surroundings as object templates, one per shipped level under the name the
// level loader looks up ("Levels_environments/level_C_L"), built from the level's plan
// (EnvironmentPlan.h).
//
// Below the root, which holds the LevelEnvironmentScript with the win animations:
//
//   Ground, Scenery, Water, Shadows, Glow   the static parts, each merged into one mesh of its
//                                           material when the level starts (MeshOptimizer)
//   Scenery/Christmas, Glow/Christmas lights    ChristmasEnvironment: firs, gifts, lights
//   Scenery/Halloween, Glow/Halloween glow      HalloweenEnvironment: pumpkins
//                                           (made only in their season)
//   Inflow, Outflow ...                     decorative channel pieces (ArcwayEnvironment)
//   Pond ...                                an outflow's pond, whose water rises at a win
//   Windmill sails                          turn a few times after a win, then rest
//   Birds                                   fly up at a win (AnimatedEnvironment)
//   Pasture                                 the meadows' sheep, spawned from their template
//
// Nothing below casts into the shadow map, which stays fitted to the board; the scenery's
// own soft shadows lie on the ground. Seen by the game's camera, which never turns, the
// static parts leave out the faces turned away from it. At rest nothing moves: the
// animations run after a win and end, and only the sheep walk.

#include "game/core/ChaptersAsset.h"
#include "game/core/LevelAsset.h"

namespace rivulet::engine {
class GameObject;
class Transform;
} // namespace rivulet::engine

namespace rivulet::game {
struct EnvironmentPlan;
}

namespace rivulet::game::LevelEnvironments {

// Registers a template for every level of every chapter in the list. The record of the
// level is found when the template is made: the level loader's, the one opened on the
// command line, or read by name.
void Register(const ChaptersAsset& chapters);
// The same for the game's chapter list; a list that cannot be read registers nothing (the
// levels are then played without surroundings) and says so in the log.
void RegisterAll();

// The surroundings of `level` under `parent`, made as a template copy is (every component
// wakes once the whole tree is built).
engine::GameObject* Build(const LevelAsset& level, engine::Transform* parent = nullptr);
engine::GameObject* Build(const EnvironmentPlan& plan, engine::Transform* parent = nullptr);

} // namespace rivulet::game::LevelEnvironments
