/*
 * Intersects a ray with a world-space sphere by solving the quadratic for the nearer crossing, and
 * relies on the caller for a unit-length direction.
 */
#include "engine/input/SphereCollider.h"

#include "engine/core/Transform.h"

#include <algorithm>
#include <cmath>

namespace rivulet::engine {

std::optional<float> SphereCollider::Raycast(const Ray& ray) const {
    const glm::vec3 worldCenter = transform->TransformPoint(center);
    const glm::vec3 scale = glm::abs(transform->LossyScale());
    const float worldRadius = std::abs(radius) * std::max({scale.x, scale.y, scale.z});
    const glm::vec3 fromCenter = ray.origin - worldCenter;
    const float outside = glm::dot(fromCenter, fromCenter) - worldRadius * worldRadius;
    // A ray that starts inside hits nothing; one starting exactly on the surface and heading
    // inwards hits at distance 0.
    if (outside < 0.0f) return std::nullopt;
    const float along = glm::dot(fromCenter, ray.direction);
    // For radius 1 and an origin 5 units away, aimed at the centre: outside 24, along -5,
    // discriminant 1, distance 4.
    const float discriminant = along * along - outside;
    if (discriminant < 0.0f) return std::nullopt;
    const float distance = -along - std::sqrt(discriminant);
    if (distance < 0.0f) return std::nullopt;
    return distance;
}

} // namespace rivulet::engine
