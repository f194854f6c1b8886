#pragma once
// A fixed camera for a level opened on its own (no start-up scene to lend its camera): it
// looks down at the board from the front at a fixed pitch and stands back just far enough
// for the whole board, border ring included, to fit the view with a margin. It frames the
// board whenever one has been built and again when the view's shape changes.

#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"

#include <glm/vec3.hpp>

namespace rivulet::engine {
class Camera;
}

namespace rivulet::game {

class BoardManager;

class BoardCamera : public engine::Behaviour {
public:
    static constexpr float kPitch = 52.0f;       // degrees below the horizon
    static constexpr float kFieldOfView = 34.0f; // vertical, degrees
    static constexpr float kMargin = 0.06f;      // of the view's size, on every side

    // The board to frame; set when the scene is built.
    engine::Ref<BoardManager> board;

    // Places the camera so the current board fits; nothing without a camera or a board.
    void Frame();
    // The point the camera looks at: the middle of the board with its ring.
    glm::vec3 BoardCentre() const;

protected:
    void OnEnable() override;
    void OnDisable() override;
    void Start() override;
    void LateUpdate() override;

private:
    void OnBoardLoaded();
    bool Fits(const engine::Camera& camera) const;

    engine::Ref<BoardManager> listening_;
    float framedAspect_ = 0.0f;
};

} // namespace rivulet::game
