#pragma once
// The group of the mode sign and the budget indicators beside the board: a column, the sign
// above the indicator, to the right of the board's border, facing the camera.
// Only the sign and indicator of the level's mode show; in Simple the sign says there is no
// budget. The group is out of sight from the level's end (behind the end-of-level dialog)
// until a restart.

#include "engine/core/Behaviour.h"
#include "game/rules/GameModeManager.h"

namespace rivulet::engine {
class Transform;
}

#include <array>
#include <glm/glm.hpp>
#include <vector>

namespace rivulet::game {

class BoardManager;
class GameManager;
class GameModeSigns;
class StepsIndicator;
class WaterIndicator;

class ModePanel : public engine::Behaviour {
public:
    // After the board is built, so its size is known; before the indicators start.
    static constexpr int kExecutionOrder = GameModeManager::kExecutionOrder + 5;
    // Gap between the board's border and the panel, in cells.
    static constexpr float kBoardGap = 0.6f;

    // Makes the panel with its sign placer and both indicators under `parent`.
    static ModePanel* Create(engine::Transform* parent = nullptr);

    engine::Ref<GameModeSigns> signs;
    engine::Ref<StepsIndicator> stepsIndicator;
    engine::Ref<WaterIndicator> waterIndicator;

    // Puts the panel beside the current board; where it stands when there is no board.
    void PlaceBesideBoard();
    // Where the panel stands beside `board`, clear of the level's spring and outlets, and
    // the corners of the face it shows there.
    static glm::vec3 PositionBeside(const BoardManager& board);
    static std::array<glm::vec3, 4> CornersBeside(const BoardManager& board);
    // The same for a board of that many inner columns and rows, before it is built.
    static glm::vec3 PositionBeside(int columns, int rows);
    static std::array<glm::vec3, 4> CornersBeside(int columns, int rows);
    static std::array<glm::vec3, 4> CornersAt(glm::vec3 at);
    // The face's extent in the panel's own plane (x across, y up), about its origin.
    static constexpr glm::vec2 kFaceMin{-0.75f, -0.87f};
    static constexpr glm::vec2 kFaceMax{0.75f, 0.77f};
    // The pools beyond the level's spring and outlets, where the water comes from and goes:
    // about kPoolDistance out from the opening in the board's edge, reaching kPoolReach
    // around, in cells.
    static constexpr float kPoolDistance = 1.6f;
    static constexpr float kPoolReach = 1.05f;
    static std::vector<glm::vec3> Pools();
    // Whether the face, standing at `panelAt`, would hide `point` or the pool around it.
    static bool Covers(glm::vec3 panelAt, glm::vec3 point);

    int ExecutionOrder() const override { return kExecutionOrder; }

protected:
    void Start() override;
    void OnDestroy() override;

private:
    void Show() { SetShown(true); }
    void Hide() { SetShown(false); }
    void SetShown(bool shown);

    engine::Ref<GameManager> session_;
};

} // namespace rivulet::game
