/*
 * Hands the configured fade values to the water shader once, at Start; changing the field
 * afterwards does not reach the material.
 */
#include "game/water_view/WaterMaterialAdjuster.h"

#include "engine/core/GameObject.h"
#include "engine/render/MeshRenderer.h"

namespace rivulet::game {

void WaterMaterialAdjuster::Start() {
    if (transparency == glm::vec3(0.0f)) return;
    auto* renderer = GetComponent<engine::MeshRenderer>();
    if (!renderer) return;
    renderer->GetMaterial()->SetVector("_TransparencyY", glm::vec4(transparency, 0.0f));
}

} // namespace rivulet::game
