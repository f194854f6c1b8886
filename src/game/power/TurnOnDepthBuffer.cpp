/*
 * Switches the depth texture on once at Start; an object without a camera is left alone.
 */
#include "game/power/TurnOnDepthBuffer.h"

#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"

namespace rivulet::game {

void TurnOnDepthBuffer::Start() {
    if (auto* camera = GetComponent<engine::Camera>()) camera->SetDepthTextureEnabled(true);
}

} // namespace rivulet::game
