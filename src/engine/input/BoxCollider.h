#pragma once
// A box in the object's local space (so it turns and scales with the object).

#include "engine/input/Collider.h"

#include <glm/glm.hpp>

namespace rivulet::engine {

class BoxCollider : public Collider {
public:
    glm::vec3 center{0.0f};
    glm::vec3 size{1.0f};

    std::optional<float> Raycast(const Ray& ray) const override;
};

} // namespace rivulet::engine
