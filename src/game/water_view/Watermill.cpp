#include "game/water_view/Watermill.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"

namespace rivulet::game {

void Watermill::Update() {
    // Smoothed so that one slow frame does not make the wheel lurch.
    transform->Rotate(rotationSpeed * engine::Time::SmoothDeltaTime());
}

} // namespace rivulet::game
