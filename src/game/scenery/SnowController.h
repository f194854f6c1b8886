#pragma once
// Gentle snow over a scene in the snowy seasons (Winter, Christmas): the snow starts when
// the controller starts and falls for as long as the scene lasts; in other seasons nothing
// is simulated or drawn. While the scenery rests (SceneryRest) the snow eases off, its last
// flakes fading within kEaseOffSeconds, and it falls again at the player's next stir.

#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"

namespace rivulet::engine {
class ParticleSystem;
}

namespace rivulet::game {

class SnowController : public engine::Behaviour {
public:
    static constexpr float kEaseOffSeconds = 1.5f;

    // The snowfall; it must not play on its own.
    engine::Ref<engine::ParticleSystem> snow;

protected:
    void Start() override;
    void Update() override;

private:
    bool snowy_ = false;
};

} // namespace rivulet::game
