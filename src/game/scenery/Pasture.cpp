/*
 * Tests a world point in the pasture's local space, so the object's rotation counts and the
 * point's height does not.
 */
#include "game/scenery/Pasture.h"

#include "engine/core/Transform.h"

#include <cmath>

namespace rivulet::game {

bool Pasture::Contains(glm::vec3 worldPoint) const {
    const glm::vec3 local = transform->InverseTransformPoint(worldPoint);
    return std::abs(local.x) <= halfSize.x && std::abs(local.z) <= halfSize.y;
}

glm::vec3 Pasture::Centre() const {
    return transform->Position();
}

} // namespace rivulet::game
