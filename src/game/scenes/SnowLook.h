#pragma once
// The gentle snow of the snowy seasons: flakes drifting down over an area of the ground,
// from a sheet a few units above it. It falls only when its SnowController finds the season
// snowy; otherwise the system never plays and costs nothing.

#include <glm/glm.hpp>

namespace rivulet::engine {
class GameObject;
class Transform;
} // namespace rivulet::engine

namespace rivulet::game::SnowLook {

// Snow over the ground rectangle `extent` (x, z) around `centre`, falling from `height`
// above it.
engine::GameObject* Build(glm::vec3 centre, glm::vec2 extent, float height,
                          engine::Transform* parent = nullptr);

} // namespace rivulet::game::SnowLook
