#pragma once
// Turns an object steadily about its own axes: the watermill's wheel, the screw's thread.

#include "engine/core/Behaviour.h"

#include <glm/vec3.hpp>

namespace rivulet::game {

class Watermill : public engine::Behaviour {
public:
    // Degrees per second about the object's own x, y and z axes.
    glm::vec3 rotationSpeed{0.0f, 1.0f, 0.0f};

protected:
    void Update() override;
};

} // namespace rivulet::game
