#pragma once
// The puff of dust where a turn ends: one per level scene, moved to the piece and played.
// In the snowy seasons (Winter, Christmas) the puff is white.

#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"

#include <glm/vec3.hpp>

namespace rivulet::engine {
class ParticleSystem;
}

namespace rivulet::game {

class AbstractShape;

class AfterRotateDust : public engine::Behaviour {
public:
    static constexpr glm::vec3 kSnowColor{1.0f, 1.0f, 1.0f};

    // The dust; its own particle system when none is set.
    engine::Ref<engine::ParticleSystem> ps;

    // Moves the dust under the piece (its x and z, keeping the dust's own height) and plays it.
    void OnRotateFinish(AbstractShape* shape);

protected:
    void Awake() override;
};

} // namespace rivulet::game
