/*
 * Writes the ground colour and the bleed heights into the renderer's material once, at Start, each
 * only when it is set.
 */
#include "game/scenery/ArcwayMaterialAdjuster.h"

#include "engine/core/GameObject.h"
#include "engine/render/MeshRenderer.h"

namespace rivulet::game {

void ArcwayMaterialAdjuster::Start() {
    auto* renderer = GetComponent<engine::MeshRenderer>();
    const bool bleedColor = bottomBleedColor.w > 0.0f;
    const bool bleed = bottomBleed != glm::vec3(0.0f);
    // Leaves before GetMaterial, so a piece with neither setting is not given a material copy.
    if (!renderer || (!bleedColor && !bleed)) return;
    const std::shared_ptr<engine::Material> material = renderer->GetMaterial();
    if (bleedColor) material->SetColor(kColorBottom, bottomBleedColor);
    if (bleed) material->SetVector(kBottomBleed, glm::vec4(bottomBleed, 0.0f));
}

} // namespace rivulet::game
