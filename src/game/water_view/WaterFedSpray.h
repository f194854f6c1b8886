#pragma once
// A spray that plays while its piece holds visible water and stops when the water has gone:
// the geyser's plume.

#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"

namespace rivulet::engine {
class ParticleSystem;
}

namespace rivulet::game {

class WaterMeshAnim;

class WaterFedSpray : public engine::Behaviour {
public:
    // The water that feeds it and the spray; set in the template. Without either it stays still.
    engine::Ref<WaterMeshAnim> water;
    engine::Ref<engine::ParticleSystem> spray;

protected:
    void Update() override;
};

} // namespace rivulet::game
