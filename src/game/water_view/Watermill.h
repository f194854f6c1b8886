#pragma once
// Turns an object steadily about its own axes: the watermill's wheel, the screw's thread.

#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"

#include <glm/vec3.hpp>

namespace rivulet::game {

class WaterMeshAnim;

class Watermill : public engine::Behaviour {
public:
    // Degrees per second about the object's own x, y and z axes.
    glm::vec3 rotationSpeed{0.0f, 1.0f, 0.0f};
    // The water that drives it, when there is one: it then turns at rotationSpeed times the
    // level of that water (standing still while the channel is dry, speeding up as it fills).
    // Without one it turns at rotationSpeed all the time.
    engine::Ref<WaterMeshAnim> water;

protected:
    void Update() override;
};

} // namespace rivulet::game
