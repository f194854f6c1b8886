/*
 * Forwards each query to the input system that is current at the time of the call, so nothing is
 * cached here between frames or worlds.
 */
#include "engine/input/Input.h"

#include "engine/input/InputSystem.h"

namespace rivulet::engine {

int Input::TouchCount() {
    return static_cast<int>(Touches().size());
}

Touch Input::GetTouch(int index) {
    const std::vector<Touch>& touches = Touches();
    if (index < 0 || index >= static_cast<int>(touches.size())) return Touch{};
    return touches[static_cast<size_t>(index)];
}

const std::vector<Touch>& Input::Touches() {
    // Static, because a reference to it is returned.
    static const std::vector<Touch> none;
    const InputSystem* system = InputSystem::Current();
    return system ? system->Touches() : none;
}

glm::vec2 Input::MousePosition() {
    const InputSystem* system = InputSystem::Current();
    return system ? system->MousePosition() : glm::vec2(0.0f);
}

bool Input::BackPressedThisFrame() {
    const InputSystem* system = InputSystem::Current();
    return system && system->BackPressedThisFrame();
}

float Input::PlainWheelSteps() {
    const InputSystem* system = InputSystem::Current();
    if (!system) return 0;
    float steps = 0;
    // Fractions add up and opposite turns cancel: 1 and -0.5, with a Ctrl step of 2 left out, give
    // 0.5.
    for (const InputSystem::WheelStep& step : system->WheelStepsThisFrame())
        if (!step.ctrl) steps += step.steps;
    return steps;
}

} // namespace rivulet::engine
