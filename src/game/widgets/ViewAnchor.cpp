/*
 * Turns the main camera's pose and lens into a world pose and scale for the object after the
 * frame's updates. Apply measures half the view at `distance`, picks the wide or tall placement
 * and compares the result with the last one. Only a difference moves the object or gives its own
 * pose back.
 */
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
    const bool isTall = TallFor(camera->PixelSize());
    const engine::Transform* parent = transform->Parent();
    const Basis basis{eye.LocalToWorldMatrix(),
                      parent ? parent->LocalToWorldMatrix() : glm::mat4(1.0f),
                      {halfWidth, halfHeight},
                      isTall};
    // Placement fields are not part of the basis, so editing `wide` or `tall` shows only after the
    // basis next changes.
    if (placedFor_ == basis) return;
    placedFor_ = basis;
    if (!(isTall ? pinTall : pinWide)) {
        if (ownPose_) {
            transform->SetPositionAndRotation(ownPose_->position, ownPose_->rotation);
            transform->SetLocalScale(ownPose_->scale);
            ownPose_.reset();
        }
        return;
    }
    // Taken once before the first pinned move, so later placements cannot overwrite it.
    if (!ownPose_) ownPose_ = Pose{transform->Position(), transform->Rotation(), transform->LocalScale()};
    // With referenceSize 5.5 and a half height of 11, zoom is 2: offset and scale double with the
    // view.
    const float zoom = referenceSize > 0.0f ? halfHeight / referenceSize : 1.0f;
    const Placement& placement = isTall ? tall : wide;
    const glm::vec2 onView = placement.viewport * glm::vec2(halfWidth, halfHeight) + placement.offset * zoom;
    transform->SetPositionAndRotation(eye.Position() + eye.Right() * onView.x + eye.Up() * onView.y +
                                          eye.Forward() * distance,
                                      eye.Rotation());
    transform->SetLocalScale(baseScale_ * zoom);
}

} // namespace rivulet::game
