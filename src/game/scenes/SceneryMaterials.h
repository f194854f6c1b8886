#pragma once
// The shared materials of the levels' surroundings, registered by name with the material
// library on first use, so that the seasons reach every level's scenery through the
// tuning record's seasonsMaterialsToChange.
//
//   LevelGround    lit, opaque, vertex-coloured: the terrain (also the level's plain ground)
//   LevelScenery   lit, opaque, vertex-coloured: trees, rocks, fences, buildings, sheep
//   SceneryGlow    unlit, vertex-coloured: lights and lanterns, which shine at dusk
//   SceneryShadow  unlit, transparent: the soft shadows under the scenery, which casts none
//                  into the shadow map (that stays fitted tightly to the board)

#include "engine/render/Material.h"

#include <memory>

namespace rivulet::game::SceneryMaterials {

inline constexpr const char* kGround = "LevelGround";
inline constexpr const char* kScenery = "LevelScenery";
inline constexpr const char* kGlow = "SceneryGlow";
inline constexpr const char* kShadow = "SceneryShadow";

std::shared_ptr<engine::Material> Ground();
std::shared_ptr<engine::Material> Scenery();
std::shared_ptr<engine::Material> Glow();
std::shared_ptr<engine::Material> Shadow();

} // namespace rivulet::game::SceneryMaterials
