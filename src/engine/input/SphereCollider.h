#pragma once
// A sphere around a local point. Under non-uniform scale it stays a sphere, of the
// radius times the largest scale axis.

#include "engine/input/Collider.h"

#include <glm/glm.hpp>

namespace rivulet::engine {

class SphereCollider : public Collider {
public:
    glm::vec3 center{0.0f};
    float radius = 0.5f;

    std::optional<float> Raycast(const Ray& ray) const override;
};

} // namespace rivulet::engine
