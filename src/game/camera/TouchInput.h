#pragma once
// A diagnostic touch probe: every frame it casts a ray from the main camera through each
// touch and logs the touch count when something is hit. It stops at the first hit object
// that is not marked as a control (IControl). Off by default; a developer switches it on.

#include "engine/core/Behaviour.h"
#include "engine/input/Physics.h"

#include <optional>

namespace rivulet::game {

class TouchInput : public engine::Behaviour {
public:
    TouchInput() { SetEnabled(false); }

    // A layer mask a probe may honour later; every collider is probed today.
    int touchInputMask = ~0;
    // The last ray hit.
    std::optional<engine::RaycastHit> hit;

protected:
    void Update() override;
};

} // namespace rivulet::game
