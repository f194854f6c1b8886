#pragma once
// The ground a flock keeps to: a rectangle on the pasture object's own ground plane (its
// x and z), centred on the object. The sheep below it turn back when they find themselves
// outside it.

#include "engine/core/Component.h"

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

namespace rivulet::game {

class Pasture : public engine::Component {
public:
    // Half the rectangle's sides along the object's x and z.
    glm::vec2 halfSize{1.0f, 1.0f};

    bool Contains(glm::vec3 worldPoint) const;
    // The rectangle's middle, in the world.
    glm::vec3 Centre() const;
};

} // namespace rivulet::game
