/*
 * Finds the closest collider a ray meets by asking the world's live colliders in turn and keeping
 * the smallest distance.
 */
#include "engine/input/Physics.h"

#include "engine/core/World.h"
#include "engine/input/Collider.h"

namespace rivulet::engine {

std::optional<RaycastHit> Physics::Raycast(const World& world, Ray ray, float maxDistance) {
    const float length = glm::length(ray.direction);
    // The negated test also rejects a NaN length, which a plain check for zero would let through
    // to the division.
    if (!(length > 0.0f)) return std::nullopt;
    // With a unit direction the colliders' distances come out in world units, and SphereCollider
    // can leave the direction's squared length out of its equation.
    ray.direction /= length;
    std::optional<RaycastHit> nearest;
    for (Collider* collider : Collider::Live(world)) {
        const std::optional<float> distance = collider->Raycast(ray);
        if (!distance || *distance > maxDistance) continue;
        if (nearest && *distance >= nearest->distance) continue;
        nearest = RaycastHit{collider, ray.GetPoint(*distance), *distance};
    }
    return nearest;
}

std::optional<RaycastHit> Physics::Raycast(const Ray& ray, float maxDistance) {
    const World* world = World::CurrentOrNull();
    return world ? Raycast(*world, ray, maxDistance) : std::nullopt;
}

} // namespace rivulet::engine
