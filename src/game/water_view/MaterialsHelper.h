#pragma once
// Turns four direction vectors by a material's own rotation angle and hands them to the
// material, for shaders that light or scroll along directions that turn with the model.

#include "engine/core/Behaviour.h"

#include <glm/glm.hpp>
#include <memory>

namespace rivulet::engine {
class Material;
}

namespace rivulet::game {

class MaterialsHelper : public engine::Behaviour {
public:
    std::shared_ptr<engine::Material> material;
    float angle = 45.0f;          // kept with the others; the turn reads "_Rotation"
    glm::vec2 sinCos{0.0f, 1.0f}; // sine and cosine of the last angle used
    glm::vec3 vectorFront{-1.0f, 0.0f, 0.0f};
    glm::vec3 vectorBack{1.0f, 0.0f, 0.0f};
    glm::vec3 vectorLeft{0.0f, 0.0f, 1.0f};
    glm::vec3 vectorRight{0.0f, 0.0f, -1.0f};

    // Sets "_VectorFront", "_VectorBack", "_VectorLeft" and "_VectorRight" to the turned
    // vectors (w = 0). Nothing without a material.
    void UpdateMaterialVectors();
    // `vectorIn` turned about y by the material's "_Rotation" (degrees; 0 without one).
    glm::vec3 Calc(glm::vec3 vectorIn);
};

} // namespace rivulet::game
