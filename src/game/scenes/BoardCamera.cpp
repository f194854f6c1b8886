#include "game/scenes/BoardCamera.h"

#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "game/board/BoardManager.h"
#include "game/scenes/PieceGeometry.h"

#include <array>
#include <cmath>
#include <glm/gtc/quaternion.hpp>

namespace rivulet::game {
namespace {

// The box the board and its tallest decorations fill, around the board holder's origin.
struct BoardBox {
    glm::vec3 min;
    glm::vec3 max;
};

BoardBox BoxOf(const BoardManager& board) {
    // Record positions run from -1 to columns (rows) and stand at P - alignmentIncVector.
    const glm::vec3 shift = board.alignmentIncVector();
    const float half = PieceGeometry::kHalfCell;
    return {{-1.0f - shift.x - half, -0.1f, -1.0f - shift.z - half},
            {static_cast<float>(board.columns) - shift.x + half, 0.5f,
             static_cast<float>(board.rows) - shift.z + half}};
}

} // namespace

void BoardCamera::LateUpdate() {
    const auto* camera = GetComponent<engine::Camera>();
    if (camera && camera->Aspect() != framedAspect_) Frame();
}

glm::vec3 BoardCamera::BoardCentre() const {
    if (!board) return glm::vec3(0.0f);
    const BoardBox box = BoxOf(*board);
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
    for (int i = 0; i < 40; ++i) {
        const float distance = (nearDistance + farDistance) * 0.5f;
        transform->SetPosition(centre - forward * distance);
        (Fits(*camera) ? farDistance : nearDistance) = distance;
    }
    transform->SetPosition(centre - forward * farDistance);
    framedAspect_ = camera->Aspect();
}

bool BoardCamera::Fits(const engine::Camera& camera) const {
    const BoardBox box = BoxOf(*board);
    const glm::vec2 size = glm::vec2(camera.PixelSize());
    for (int corner = 0; corner < 8; ++corner) {
        const glm::vec3 point{corner & 1 ? box.max.x : box.min.x, corner & 2 ? box.max.y : box.min.y,
                              corner & 4 ? box.max.z : box.min.z};
        const glm::vec3 screen = camera.WorldToScreenPoint(point);
        if (screen.z <= 0.0f) return false;
        const glm::vec2 at = glm::vec2(screen) / size;
        if (at.x < kMargin || at.y < kMargin || at.x > 1.0f - kMargin || at.y > 1.0f - kMargin) return false;
    }
    return true;
}

} // namespace rivulet::game
