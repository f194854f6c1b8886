#pragma once
// The puff of dust where a turn ends: one per level scene, moved to the piece and played.

#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"

namespace rivulet::engine {
class ParticleSystem;
}

namespace rivulet::game {

class AbstractShape;

class AfterRotateDust : public engine::Behaviour {
public:
    // The dust; its own particle system when none is set.
    engine::Ref<engine::ParticleSystem> ps;

    // Moves the dust under the piece (its x and z, keeping the dust's own height) and plays it.
    void OnRotateFinish(AbstractShape* shape);

protected:
    void Awake() override;
};

} // namespace rivulet::game
