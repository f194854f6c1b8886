#pragma once
// A half-line in world space, as cast from a camera through a screen point.

#include <glm/glm.hpp>

namespace rivulet::engine {

struct Ray {
    glm::vec3 origin{0.0f};
    // Unit length when made by a camera; other makers should normalise it too, because
    // hit distances along the ray are read as world units.
    glm::vec3 direction{0.0f, 0.0f, 1.0f};

    glm::vec3 GetPoint(float distance) const { return origin + direction * distance; }
};

} // namespace rivulet::engine
