/*
 * Passes button presses on through one shared event, and polls the frame's touches, keys, wheel
 * and pointer for other input.
 */
#include "game/widgets/UserActivity.h"

#include "engine/input/Input.h"
#include "engine/input/InputSystem.h"

namespace rivulet::game::UserActivity {

engine::Event<>& Reported() {
    static engine::Event<> event;
    return event;
}

void Report() {
    if (Reported().HasSubscribers()) Reported().Raise();
}

bool InputThisFrame(glm::vec2& pointer) {
    // A finger resting still does not count, but one being lifted does, since its phase is no
    // longer Stationary.
    for (const engine::Touch& touch : engine::Input::Touches())
        if (touch.phase != engine::TouchPhase::Stationary) return true;
    if (engine::Input::BackPressedThisFrame()) return true;
    if (const engine::InputSystem* input = engine::InputSystem::Current();
        input && (!input->KeysPressedThisFrame().empty() || !input->WheelStepsThisFrame().empty()))
        return true;
    const glm::vec2 now = engine::Input::MousePosition();
    const bool moved = now != pointer;
    pointer = now;
    return moved;
}

} // namespace rivulet::game::UserActivity
