#pragma once
// Gentle snow over a scene in the snowy seasons (Winter, Christmas): the snow starts when
// the controller starts and falls for as long as the scene lasts; in other seasons nothing
// is simulated or drawn.

#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"

namespace rivulet::engine {
class ParticleSystem;
}

namespace rivulet::game {

class SnowController : public engine::Behaviour {
public:
    // The snowfall; it must not play on its own.
    engine::Ref<engine::ParticleSystem> snow;

protected:
    void Start() override;
};

} // namespace rivulet::game
