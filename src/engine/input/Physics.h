#pragma once
// Ray casts against the colliders of a world: what a pointer is over, what a probe hits.

#include "engine/render/Ray.h"

#include <glm/glm.hpp>
#include <limits>
#include <optional>

namespace rivulet::engine {

class Collider;
class World;

struct RaycastHit {
    Collider* collider = nullptr;
    glm::vec3 point{0.0f};
    float distance = 0; // world units from the ray's origin
};

namespace Physics {

// The nearest hit within maxDistance; on a tie the collider switched on first. The ray's
// direction need not be unit length; a zero direction hits nothing.
std::optional<RaycastHit> Raycast(const World& world, Ray ray,
                                  float maxDistance = std::numeric_limits<float>::infinity());
// The same in the current world (none without one).
std::optional<RaycastHit> Raycast(const Ray& ray, float maxDistance = std::numeric_limits<float>::infinity());

} // namespace Physics
} // namespace rivulet::engine
