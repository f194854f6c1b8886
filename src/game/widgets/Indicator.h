#pragma once
// The base of the mode indicators: a short pulse of scale whenever the value shown changes.
// The pulse follows the tuning record's indicatorPulseCurve over indicatorPulseDuration
// seconds, multiplying the scale the pulsing object had when the indicator started, and
// leaves the curve's last value in place.

#include "engine/core/Behaviour.h"
#include "engine/core/Routine.h"

#include <glm/vec3.hpp>

namespace rivulet::engine {
class Transform;
}

namespace rivulet::game {

class Indicator : public engine::Behaviour {
public:
    glm::vec3 originalScale{1.0f};
    engine::RoutineHandle animation;
    // The transform that pulses, in this indicator's own tree; this object's when unset.
    engine::Transform* animObject = nullptr;

    // Plays one pulse, restarting one still running so quick changes never stack. Does
    // nothing while the indicator is inactive.
    void Pulse();

protected:
    // Remembers the starting scale; derived indicators call it first.
    void Start() override;

private:
    engine::Routine PulseRoutine();
    engine::Transform& Pulsing();
};

} // namespace rivulet::game
