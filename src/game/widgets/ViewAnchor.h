#pragma once
// Pins a 3D object to a point of the main camera's view, facing the camera, so that the
// controls that live in the scene (the carousel's arrows and indicators, the menu's
// button row, the mode indicators) keep their place on the screen whatever the window's
// shape, and stay there while the camera moves or zooms.
//
// The point is given twice, for wide windows and for tall ones (taller than wide), as a
// viewport point (-1 .. 1 from the left and bottom edge to the right and top) plus an
// offset in view units at referenceSize. The object's scale follows the camera's size, so
// it keeps its size on the screen. Placed again only after the camera, its lens, the
// window's shape or the object's parent changed, so a still menu costs nothing.

#include "engine/core/Behaviour.h"

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <optional>

namespace rivulet::engine {
class Camera;
}

namespace rivulet::game {

class ViewAnchor : public engine::Behaviour {
public:
    struct Placement {
        glm::vec2 viewport{0.0f};
        glm::vec2 offset{0.0f};
    };
    Placement wide;
    Placement tall;
    // A shape that is not pinned leaves the object where its own code put it: the pose it
    // had before the anchor first moved it is given back when the window changes to it.
    bool pinWide = true;
    bool pinTall = true;
    // How far in front of the camera.
    float distance = 6.0f;
    // The camera size (half the view's height) at which the object shows at its own scale
    // and the offsets are measured.
    float referenceSize = 5.5f;

    // Places the object for `camera` now; nothing without a camera.
    void Apply(const engine::Camera* camera);

    // Windows narrower than this (width over height) take the tall placement: a layout
    // whose wide form needs more room than a square window has asks for more than 1.
    float tallBelowAspect = 1.0f;

    // Whether a picture of this size counts as tall.
    static bool IsTall(glm::ivec2 pixels) { return pixels.y > pixels.x; }
    // The same, for this anchor's own threshold.
    bool TallFor(glm::ivec2 pixels) const {
        return static_cast<float>(pixels.x) < static_cast<float>(pixels.y) * tallBelowAspect;
    }

    int ExecutionOrder() const override { return kExecutionOrder; }
    // After the camera controller and the carousel have moved for the frame.
    static constexpr int kExecutionOrder = 900;

protected:
    void Awake() override;
    void LateUpdate() override;

private:
    struct Pose {
        glm::vec3 position;
        glm::quat rotation;
        glm::vec3 scale;
    };

    // What the last placement was made for.
    struct Basis {
        glm::mat4 eye{0.0f};
        glm::mat4 parent{0.0f};
        glm::vec2 halfView{0.0f};
        bool tall = false;
        bool operator==(const Basis&) const = default;
    };

    glm::vec3 baseScale_{1.0f};
    std::optional<Pose> ownPose_;
    std::optional<Basis> placedFor_;
};

} // namespace rivulet::game
