#pragma once
// The level design room's tools as the designer uses them: the board's size and a fresh
// layout, a brush that paints pieces (and sources and outlets on the ring) onto clicked cells,
// clearing, turning at random and straightening cells, scattering scenery, letting the
// water run, the level's mode and budgets, and saving the level and its solution into a
// content folder. The room's panel (DesignRoomPanel) draws these as buttons; everything here
// works without it, which is how the tests drive the room.
//
// Two ways of clicking the board: with the Turn tool a click turns a piece as in play (the
// water follows the turn); with the Paint tool it paints the brush onto the cell under the
// pointer, and pieces do not turn.
//
// Saving: the level is the board as it stands (Save level); the solution is the board's
// watered state, and is written only when the water reaches an outlet and spills nowhere
// (Save solution). The usual order: lay the channel out, let the water run, save the
// solution, turn the cells at random, save the level. An existing file is replaced only
// when the save is confirmed.
//
// Sections: the designer's choices, board tools, water, saving and loading, lifecycle.

#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"
#include "engine/core/Template.h"
#include "game/core/Enums.h"
#include "game/core/LevelAndChapterNum.h"
#include "game/core/LevelFeatures.h"

#include <filesystem>
#include <glm/vec2.hpp>
#include <string>
#include <vector>

namespace rivulet::engine {
class GameObject;
}

namespace rivulet::game {

class BoardManager;
class ConnectionManager;
class GameManager;

class DesignRoom : public engine::Behaviour {
public:
    enum class Tool { Turn, Paint };
    enum class SaveStatus { Saved, NeedsConfirmation, Refused };
    struct SaveResult {
        SaveStatus status = SaveStatus::Refused;
        std::string message;
    };

    // The room's single instance, or null.
    static DesignRoom* Instance();

    // ---- the designer's choices ----
    engine::Ref<BoardManager> board;
    engine::Ref<ConnectionManager> network;
    engine::Ref<GameManager> session;
    // What LayoutObjectAtRandom scatters, and how many.
    std::vector<engine::ObjectTemplate> scenery;
    int scatterMin = 3;
    int scatterMax = 6;

    int columns = 6;
    int rows = 5;
    LevelAndChapterNum id;
    LevelFeatures features;
    ShapeTypeEnum brush = ShapeTypeEnum::Straight;
    // What the brush makes of a ring cell: a source (In) or an outlet (Out); Empty clears it.
    LinkTypeEnum borderRole = LinkTypeEnum::In;
    // Where Save writes and Load reads; the game's resources folder unless chosen.
    std::filesystem::path folder;
    // The outcome of the last tool, for the panel's status line.
    std::string status;

    Tool tool() const { return tool_; }
    // The Paint tool stops pieces turning under clicks; the Turn tool lets them turn.
    void SetTool(Tool tool);

    // ---- board tools ----
    // A fresh board of columns x rows empty cells with their ring.
    void Generate();
    // Paints the brush onto `cell` (one of the board's cells); false, with the reason in
    // status, when the brush cannot go there (a source or outlet on a corner of the ring).
    bool Paint(engine::GameObject& cell);
    // The board's cell under a pixel of the screen; null off the board.
    engine::GameObject* CellAt(glm::vec2 pixel) const;
    void ClearAll();
    void Randomize();
    void Normalize();
    // Scatters scatterMin..scatterMax pieces of scenery over free places of the board.
    std::vector<engine::GameObject*> Scatter();

    // ---- water ----
    // Drains the board, reads its pieces again and starts the water at the source.
    void RunWater();
    // Whether the water is being let in again after RunWater.
    bool WaterRestarting() const { return waterRestart_.IsRunning(); }

    // ---- saving and loading ----
    // Writes the board as level `id` with `features`. `overwrite` confirms replacing a level
    // already in the folder; without it an existing one gives NeedsConfirmation.
    SaveResult SaveLevel(bool overwrite = false);
    // Writes the board's watered state as the solution of level `id`; refused unless the
    // water reaches an outlet and spills nowhere.
    SaveResult SaveSolution(bool overwrite = false);
    // Builds level `id` from the folder onto the board; false (status says why) when it is
    // not there or is malformed.
    bool Load();

protected:
    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    engine::Routine RestartWater();
    bool PaintBorder(engine::GameObject& cell, glm::ivec2 grid);
    glm::ivec2 GridOf(const engine::GameObject& cell) const;
    void BoardChanged();
    void MarkCells();
    SaveResult Refuse(std::string why);
    SaveResult Saved(const std::string& what);

    Tool tool_ = Tool::Turn;
    // A tile under every cell, so that empty cells show where they are.
    engine::Ref<engine::GameObject> marks_;
    engine::RoutineHandle waterRestart_;
};

} // namespace rivulet::game
