/*
 * Turns touches and wheel steps into small changes of the camera's size or local position. Two
 * touches pinch, one drags, and the wheel is read for any other number. Pinch and Wheel work out a
 * wished size and leave the limits to ZoomTo, while Drag clamps around the position Start
 * recorded.
 */
#include "game/camera/PanAndZoom.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "game/camera/CameraMan.h"
#include "game/keyboard/FocusScope.h"
#include "game/progress/Tags.h"

#include <algorithm>
#include <cmath>

namespace rivulet::game {

void PanAndZoom::Start() {
    if (engine::Camera* view = camera.get()) stockCameraPos = view->transform->LocalPosition();
}

void PanAndZoom::Update() {
    const engine::Scene* active = gameObject->GetWorld().scenes.ActiveScene();
    if (!active || active->Name() != Tags::SCENE_GAME || !camera) return;
    const std::vector<engine::Touch>& touches = engine::Input::Touches();
    if (touches.size() == 2)
        Pinch(touches[0], touches[1]);
    else if (touches.size() == 1)
        Drag(touches[0]);
    else if (const float steps = engine::Input::PlainWheelSteps(); steps != 0)
        Wheel(steps);
}

void PanAndZoom::Pinch(const engine::Touch& first, const engine::Touch& second) {
    // The earlier positions come from the deltas, so no state is kept between frames.
    const glm::vec2 firstBefore = first.position - first.deltaPosition;
    const glm::vec2 secondBefore = second.position - second.deltaPosition;
    const float before = glm::distance(firstBefore, secondBefore);
    const float now = glm::distance(first.position, second.position);

    // Fingers going from 100 to 120 pixels apart in a 0.02 s frame at speed 1 change the size by
    // -0.4.
    float size = camera->OrthographicSize();
    // Spreading the fingers makes the view smaller, which zooms in.
    if (now > kMinPinchDistance) size += (before - now) * orthoZoomSpeed * engine::Time::DeltaTime();
    ZoomTo(size);
}

void PanAndZoom::Wheel(float steps) {
    if (FocusScope::OverlayOnTop(gameObject->GetWorld())) return;
    ZoomTo(camera->OrthographicSize() - steps * kWheelZoomPerStep);
}

void PanAndZoom::ZoomTo(float size) {
    // A currentOrtSize of 3.6 allows 2.6 to 4.1. Without a cameraMan the band centres on the
    // wished size and so limits nothing.
    const float framing = cameraMan ? cameraMan->currentOrtSize : size;
    camera->SetOrthographicSize(std::clamp(size, framing - kZoomInBand, framing + kZoomOutBand));
}

void PanAndZoom::Drag(const engine::Touch& touch) {
    // Screen pixels grow downwards; the camera's y grows upwards.
    const glm::vec2 movement(touch.deltaPosition.x, -touch.deltaPosition.y);
    // One axis past the threshold lets the movement on both through.
    if (std::abs(movement.x) <= kDragThreshold && std::abs(movement.y) <= kDragThreshold) return;
    const float k = orthoZoomSpeed * engine::Time::DeltaTime();
    engine::Transform& moved = *camera->transform;
    glm::vec3 position = moved.LocalPosition();
    // At speed 1, 20 pixels to the right in 0.02 s shift the camera 0.8 to the left.
    position.x = std::clamp(position.x - 2.0f * k * movement.x, stockCameraPos.x - kPanBand,
                            stockCameraPos.x + kPanBand);
    position.y = std::clamp(position.y - 2.0f * k * movement.y, stockCameraPos.y - kPanBand,
                            stockCameraPos.y + kPanBand);
    moved.SetLocalPosition(position);
}

} // namespace rivulet::game
