/*
 * Casts a ray through each touch in turn until one lands on an object without an IControl, logging
 * at each hit; without a main camera it does nothing.
 */
#include "game/camera/TouchInput.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/input/Collider.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "game/camera/IControl.h"

#include <string>

namespace rivulet::game {
namespace {

bool IsControl(const engine::GameObject& object) {
    // IControl is no component type itself, so it takes a run-time cast to find it.
    for (const auto& component : object.Components())
        if (dynamic_cast<const IControl*>(component.get())) return true;
    return false;
}

} // namespace

void TouchInput::Update() {
    const engine::Camera* view = engine::Camera::Main();
    if (!view) return;
    const std::vector<engine::Touch>& touches = engine::Input::Touches();
    for (const engine::Touch& touch : touches) {
        // Overwritten by a miss too.
        hit = engine::Physics::Raycast(view->ScreenPointToRay(touch.position));
        if (!hit || !hit->collider) continue;
        engine::Log::Info("Touches couunt: " + std::to_string(touches.size()));
        if (!IsControl(*hit->collider->gameObject)) break;
    }
}

} // namespace rivulet::game
