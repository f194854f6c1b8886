#include "engine/input/BoxCollider.h"

#include "engine/core/Transform.h"

#include <cmath>
#include <limits>
#include <utility>

namespace rivulet::engine {

std::optional<float> BoxCollider::Raycast(const Ray& ray) const {
    const glm::mat4& toWorld = transform->LocalToWorldMatrix();
    // A box scaled flat to nothing has no inside to hit (and no inverse).
    if (std::abs(glm::determinant(glm::mat3(toWorld))) < 1e-12f) return std::nullopt;
    const glm::mat4 toLocal = glm::inverse(toWorld);
    // An affine map keeps the ray's parameter, so distances found locally hold in the world.
    const glm::vec3 origin = glm::vec3(toLocal * glm::vec4(ray.origin, 1.0f));
    const glm::vec3 direction = glm::vec3(toLocal * glm::vec4(ray.direction, 0.0f));
    const glm::vec3 half = glm::abs(size) * 0.5f;
    const glm::vec3 low = center - half;
    const glm::vec3 high = center + half;

    float enter = -std::numeric_limits<float>::infinity();
    float leave = std::numeric_limits<float>::infinity();
    for (int axis = 0; axis < 3; ++axis) {
        if (std::abs(direction[axis]) < 1e-12f) {
            if (origin[axis] < low[axis] || origin[axis] > high[axis]) return std::nullopt;
            continue;
        }
        float near = (low[axis] - origin[axis]) / direction[axis];
        float far = (high[axis] - origin[axis]) / direction[axis];
        if (near > far) std::swap(near, far);
        enter = std::max(enter, near);
        leave = std::min(leave, far);
        if (enter > leave) return std::nullopt;
    }
    if (enter < 0.0f) return std::nullopt;
    return enter;
}

} // namespace rivulet::engine
