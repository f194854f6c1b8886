#pragma once
// Fades a water mesh out towards its bottom: sets "_TransparencyY" on its renderer's own copy
// of the water material, so pieces that share the material keep theirs.

#include "engine/core/Component.h"

#include <glm/vec3.hpp>

namespace rivulet::game {

class WaterMaterialAdjuster : public engine::Component {
public:
    // The world heights of the fade (x: transparent, y: opaque) and a third value the shader
    // may use; (0, 0, 0) leaves the material alone.
    glm::vec3 transparency{0.0f};

protected:
    void Start() override;
};

} // namespace rivulet::game
