/*
 * Turns the four direction vectors about y and writes them to the material. The angle is read from
 * the material again for each vector, so a changed "_Rotation" takes effect at the next update.
 */
#include "game/water_view/MaterialsHelper.h"

#include "engine/render/Material.h"

#include <cmath>

namespace rivulet::game {

glm::vec3 MaterialsHelper::Calc(glm::vec3 vectorIn) {
    const float degrees = material ? material->GetFloat("_Rotation") : 0.0f;
    const float radians = glm::radians(degrees);
    sinCos = {std::sin(radians), std::cos(radians)};
    // At 90 degrees sinCos is about (1, 0), so (-1, 0, 0) turns into (0, 0, -1).
    return {sinCos.y * vectorIn.x - sinCos.x * vectorIn.z, vectorIn.y,
            sinCos.x * vectorIn.x + sinCos.y * vectorIn.z};
}

void MaterialsHelper::UpdateMaterialVectors() {
    if (!material) return;
    material->SetVector("_VectorFront", glm::vec4(Calc(vectorFront), 0.0f));
    material->SetVector("_VectorBack", glm::vec4(Calc(vectorBack), 0.0f));
    material->SetVector("_VectorLeft", glm::vec4(Calc(vectorLeft), 0.0f));
    material->SetVector("_VectorRight", glm::vec4(Calc(vectorRight), 0.0f));
}

} // namespace rivulet::game
