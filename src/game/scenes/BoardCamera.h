#pragma once
// A fixed camera for a level opened on its own (no start-up scene to lend its camera): it
// looks down at the board from the front at a fixed pitch and stands back just far enough
// for the whole board, border ring included, to fit the view with a margin. It frames the
// board whenever one has been built and again when the view's shape changes.

#include "game/scenes/FollowsBoard.h"

#include <glm/vec3.hpp>

namespace rivulet::engine {
class Camera;
}

namespace rivulet::game {

class BoardCamera : public FollowsBoard {
public:
    static constexpr float kPitch = 52.0f;       // degrees below the horizon
    static constexpr float kFieldOfView = 34.0f; // vertical, degrees
    static constexpr float kMargin = 0.06f;      // of the view's size, on every side

    // Places the camera so the current board fits; nothing without a camera or a board.
    void Frame();
    // The point the camera looks at: the middle of the board with its ring.
    glm::vec3 BoardCentre() const;

protected:
    void OnBoardBuilt() override { Frame(); }
    void LateUpdate() override;

private:
    bool Fits(const engine::Camera& camera) const;

    float framedAspect_ = 0.0f;
};

} // namespace rivulet::game
