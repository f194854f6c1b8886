#pragma once
// Sinks a decorative channel's mesh into the ground it stands on: towards its bottom the
// mesh takes the ground's colour. Set on the renderer's own copy of its material when it
// starts, so other pieces keep theirs.
//
// "_ColorBottom" is the colour the bottom bleeds into; "_BottomBleed" (x, y, z, 0) reads as
// the world height where the bleed is complete (x), the height where it begins (y) and
// its strength (z, 0..1).

#include "engine/core/Component.h"

#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

namespace rivulet::game {

class ArcwayMaterialAdjuster : public engine::Component {
public:
    static constexpr const char* kColorBottom = "_ColorBottom";
    static constexpr const char* kBottomBleed = "_BottomBleed";

    // Used when its alpha is above 0.
    glm::vec4 bottomBleedColor{0.0f};
    // Used when not (0, 0, 0).
    glm::vec3 bottomBleed{0.0f};

protected:
    void Start() override;
};

} // namespace rivulet::game
