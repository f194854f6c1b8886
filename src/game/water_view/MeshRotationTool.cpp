/*
 * Re-orients the direct children by rewriting their local angles; the old x is discarded, so a
 * second run cannot restore it.
 */
#include "game/water_view/MeshRotationTool.h"

#include "engine/core/GameObject.h"

namespace rivulet::game {

void MeshRotationTool::SwapZY() {
    for (engine::Transform* child : transform->Children()) {
        const glm::vec3 angles = child->LocalEulerAngles();
        child->SetLocalEulerAngles({0.0f, angles.z, angles.y});
    }
}

} // namespace rivulet::game
