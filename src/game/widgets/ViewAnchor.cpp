#include "game/widgets/ViewAnchor.h"

#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"

#include <cmath>

namespace rivulet::game {

void ViewAnchor::Awake() {
    baseScale_ = transform->LocalScale();
}

void ViewAnchor::LateUpdate() {
    Apply(engine::Camera::Main());
}

void ViewAnchor::Apply(const engine::Camera* camera) {
    if (!camera) return;
    const engine::Transform& eye = *camera->transform;
    const float halfHeight = camera->Orthographic()
                                 ? camera->OrthographicSize()
                                 : distance * std::tan(glm::radians(camera->FieldOfView() * 0.5f));
    const float halfWidth = halfHeight * camera->Aspect();
    const float zoom = referenceSize > 0.0f ? halfHeight / referenceSize : 1.0f;
    const Placement& placement = IsTall(camera->PixelSize()) ? tall : wide;
    const glm::vec2 onView = placement.viewport * glm::vec2(halfWidth, halfHeight) + placement.offset * zoom;
    transform->SetPositionAndRotation(eye.Position() + eye.Right() * onView.x + eye.Up() * onView.y +
                                          eye.Forward() * distance,
                                      eye.Rotation());
    transform->SetLocalScale(baseScale_ * zoom);
}

} // namespace rivulet::game
