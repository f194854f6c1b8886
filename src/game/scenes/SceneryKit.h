#pragma once
// The pieces the scenery is made of, shared by the menu's islands and the levels'
// surroundings: trees, rocks and ponds in a chapter's look, and the smaller things of the
// level surroundings (bushes, flowers, fences, reeds, a bridge, a windmill, birds, and the
// seasons' pumpkins, firs, gifts and lights). Each adds its faces to a LowPoly mesh at a
// point of the ground (y is the ground's height there); sizes are in cells (world units).

#include "engine/core/Random.h"
#include "game/scenes/ChapterMenuLandscape.h"
#include "game/scenes/LowPoly.h"

#include <glm/glm.hpp>

namespace rivulet::game::SceneryKit {

using Look = ChapterMenuLandscape::Look;

// ---- the chapter looks' own pieces ----
void AddTree(LowPoly& mesh, glm::vec3 at, const Look& look, float size, engine::Random& random);
void AddRock(LowPoly& mesh, glm::vec3 at, const Look& look, float size, engine::Random& random);
// A pond with a rim of stones (sub-mesh 2, as the islands draw it).
void AddPond(LowPoly& mesh, glm::vec3 at, float radius, const Look& look, int subMesh = 2);
// How tall a tree of size 1 stands.
inline constexpr float kTreeHeight = 2.0f;

// ---- small things ----
void AddBush(LowPoly& mesh, glm::vec3 at, glm::vec4 color, float size, engine::Random& random);
// A few flowers on short stems, in `color`.
void AddFlowers(LowPoly& mesh, glm::vec3 at, glm::vec4 color, engine::Random& random);
void AddGrassTuft(LowPoly& mesh, glm::vec3 at, glm::vec4 color, engine::Random& random);
// Reeds with brown heads, by water.
void AddReeds(LowPoly& mesh, glm::vec3 at, glm::vec4 color, engine::Random& random);
// A wooden fence from `from` to `to` on the ground: posts about every half cell, two rails.
void AddFence(LowPoly& mesh, glm::vec3 from, glm::vec3 to, glm::vec4 wood);
// A little arched footbridge across x, `span` long, centred on `at`, turned by `turn` radians.
void AddBridge(LowPoly& mesh, glm::vec3 at, float span, float turn, glm::vec4 wood);
// A round hay bale.
void AddHaystack(LowPoly& mesh, glm::vec3 at, float turn);
// A palm: a leaning trunk and a crown of fronds.
void AddPalm(LowPoly& mesh, glm::vec3 at, const Look& look, float size, engine::Random& random);
// A stone lantern of the blossom gardens.
void AddLantern(LowPoly& mesh, glm::vec3 at, glm::vec4 stone);
// A snowman.
void AddSnowman(LowPoly& mesh, glm::vec3 at, float turn);
// The windmill's tower; its sails turn about (0, kMillHubHeight, -kMillHubOut) from `at`,
// facing -z (the camera's side).
void AddMillTower(LowPoly& mesh, glm::vec3 at, glm::vec4 walls, glm::vec4 roof);
inline constexpr float kMillHubHeight = 1.35f;
inline constexpr float kMillHubOut = 0.38f;
// Four sails in the x-y plane, centred on the origin (their hub).
void AddMillSails(LowPoly& mesh, glm::vec4 cloth, glm::vec4 wood);
// A small bird sitting, beak towards +z, on the origin.
void AddBird(LowPoly& mesh, glm::vec4 body, glm::vec4 wing);

// ---- the seasons' decorations ----
void AddPumpkin(LowPoly& mesh, glm::vec3 at, float size, float turn);
// The glowing face of a pumpkin of the same place and size (drawn unlit).
void AddPumpkinGlow(LowPoly& mesh, glm::vec3 at, float size, float turn);
// A small fir with baubles.
void AddDecoratedFir(LowPoly& mesh, glm::vec3 at, float size, engine::Random& random);
// A wrapped gift with a ribbon.
void AddGift(LowPoly& mesh, glm::vec3 at, float size, glm::vec4 paper, glm::vec4 ribbon, float turn);
// A string of little lights from `from` to `to`, sagging between posts (drawn unlit).
void AddLights(LowPoly& mesh, glm::vec3 from, glm::vec3 to, int count);

} // namespace rivulet::game::SceneryKit
