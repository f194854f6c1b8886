/*
 * Finds the camera distance by trial: it places the camera, projects the box's corners and halves
 * the search interval. Frame sets the field of view and rotation first, because Fits measures with
 * the camera as it stands.
 */
#include "game/scenes/BoardCamera.h"

#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "game/board/BoardManager.h"
#include "game/scenes/BoardBounds.h"

#include <cmath>
#include <glm/gtc/quaternion.hpp>

namespace rivulet::game {

void BoardCamera::LateUpdate() {
    const auto* camera = GetComponent<engine::Camera>();
    // Frame stores the aspect only when it completes, so without a board it is simply tried again
    // next frame.
    if (camera && camera->Aspect() != framedAspect_) Frame();
}

glm::vec3 BoardCamera::BoardCentre() const {
    if (!board) return glm::vec3(0.0f);
    const BoardBounds box = BoardBounds::Of(*board);
    return {(box.min.x + box.max.x) * 0.5f, 0.0f, (box.min.z + box.max.z) * 0.5f};
}

void BoardCamera::Frame() {
    auto* camera = GetComponent<engine::Camera>();
    if (!camera || !board) return;
    camera->SetFieldOfView(kFieldOfView);
    const glm::vec3 centre = BoardCentre();
    const glm::vec3 forward{0.0f, -std::sin(glm::radians(kPitch)), std::cos(glm::radians(kPitch))};
    transform->SetRotation(glm::quatLookAtLH(forward, glm::vec3(0, 1, 0)));
    // The nearest distance at which the board fits, by halving the interval.
    float nearDistance = 1.0f;
    float farDistance = 200.0f;
    // The first trial is at 100.5; a fit lowers the far end, a miss raises the near one. Forty
    // halvings shrink the 199 units to almost nothing.
    for (int i = 0; i < 40; ++i) {
        const float distance = (nearDistance + farDistance) * 0.5f;
        transform->SetPosition(centre - forward * distance);
        (Fits(*camera) ? farDistance : nearDistance) = distance;
    }
    // The last trial may have been a miss, so the camera goes to the far end, the nearest distance
    // found to fit.
    transform->SetPosition(centre - forward * farDistance);
    framedAspect_ = camera->Aspect();
}

bool BoardCamera::Fits(const engine::Camera& camera) const {
    const glm::vec2 size = glm::vec2(camera.PixelSize());
    for (const glm::vec3& point : BoardBounds::Of(*board).Corners()) {
        const glm::vec3 screen = camera.WorldToScreenPoint(point);
        // A point level with or behind the camera has no usable screen position.
        if (screen.z <= 0.0f) return false;
        const glm::vec2 at = glm::vec2(screen) / size;
        if (at.x < kMargin || at.y < kMargin || at.x > 1.0f - kMargin || at.y > 1.0f - kMargin) return false;
    }
    return true;
}

} // namespace rivulet::game
