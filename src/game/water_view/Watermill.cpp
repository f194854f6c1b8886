#include "game/water_view/Watermill.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "game/water_view/WaterMeshAnim.h"

namespace rivulet::game {

void Watermill::Update() {
    // Smoothed so that one slow frame does not make the wheel lurch.
    const float drive = water ? water->FullestExitLevel() : 1.0f;
    if (drive <= 0.0f) return;
    transform->Rotate(rotationSpeed * drive * engine::Time::SmoothDeltaTime());
}

} // namespace rivulet::game
