/*
 * Lets a level be drawn, watered, saved and read back on a live board. A press with the paint tool
 * is traced from the screen to a cell and given to Paint; painting, generating, clearing, turning
 * and loading all finish in BoardChanged, which rebuilds the tiles and restarts the water. The
 * restart is a routine that drains, waits and then has the network read the pieces afresh. Saving
 * takes records from the board, checks them and the folder, and asks before replacing a stored
 * one. The outcome text goes into status.
 */
#include "game/design/DesignRoom.h"

#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/render/BuiltinMaterials.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Primitives.h"
#include "game/board/AbstractShape.h"
#include "game/board/BoardManager.h"
#include "game/board/BorderCell.h"
#include "game/board/Cell.h"
#include "game/core/LevelBoard.h"
#include "game/core/ManagerInstance.h"
#include "game/core/RecordNames.h"
#include "game/design/LevelFolder.h"
#include "game/puzzle/Flow.h"
#include "game/rules/GameManager.h"
#include "game/water/ConnectionManager.h"

#include <cmath>

namespace rivulet::game {
namespace {

// Claimed in Awake and released in OnDestroy, so Instance() gives null when no room holds it.
ManagerInstance<DesignRoom> instance;

// Long enough for a drained channel to empty before the water is let in again.
constexpr float kDrainSeconds = 0.8f;
// The cell tiles: a little inset, so the grid shows between them.
constexpr glm::vec3 kTileSize{0.92f, 0.01f, 0.92f};
// The colour is part of the box mesh, so inner and ring tiles can share one material.
constexpr glm::vec4 kInnerTile{0.93f, 0.87f, 0.74f, 1.0f};
constexpr glm::vec4 kRingTile{0.80f, 0.72f, 0.58f, 1.0f};

std::string NameOf(LevelAndChapterNum id) {
    return LevelRecordName(id.ChapterNum, id.LevelNum);
}

// The turn that makes a ring cell's inner end face the board.
std::optional<float> InwardTurn(glm::ivec2 grid, int cols, int rows) {
    // The ring lies one step outside the board: with 5 columns and 4 rows, x runs from -1 to 5 and
    // y from -1 to 4. So (-1, 2) gives 90, (5, 2) gives 270 and (-1, -1) gives nothing. The caller
    // must pass a ring cell, since any other place falls through to 180.
    const bool left = grid.x == -1, right = grid.x == cols, below = grid.y == -1, above = grid.y == rows;
    if ((left || right) && (below || above)) return std::nullopt; // a corner faces no cell
    if (left) return 90.0f;
    if (right) return 270.0f;
    if (below) return 0.0f;
    return 180.0f;
}

} // namespace

DesignRoom* DesignRoom::Instance() {
    return instance.get();
}

void DesignRoom::Awake() {
    instance.Claim(this);
}

void DesignRoom::OnDestroy() {
    instance.Release(this);
}

void DesignRoom::Start() {
    if (folder.empty()) folder = engine::Resources::Root();
    if (!board) return;
    // A level chosen to open the room with is already built; otherwise a fresh board.
    if (const LevelAsset* level = board->level()) {
        // The room's fields take over the level's size, id and features, so a later save or
        // Generate starts from what is on the board. Only the tiles are made here; the water is
        // not restarted.
        columns = level->Cols;
        rows = level->Rows;
        id = level->id;
        features = level->LevelFeatures;
        status = "opened " + NameOf(id);
        MarkCells();
    } else {
        Generate();
    }
}

void DesignRoom::SetTool(Tool tool) {
    tool_ = tool;
    // The session runs only with the Turn tool, while Update acts only with Paint, so one press
    // does not do both.
    if (session) session->SetGameRunning(tool == Tool::Turn);
}

void DesignRoom::Update() {
    if (tool_ != Tool::Paint || engine::Input::TouchCount() == 0) return;
    const engine::Touch touch = engine::Input::GetTouch(0);
    // Only the start of a press paints: holding or dragging leaves further cells alone.
    if (touch.phase != engine::TouchPhase::Began) return;
    if (engine::GameObject* cell = CellAt(touch.position)) Paint(*cell);
}

// ---- board tools ----

void DesignRoom::Generate() {
    if (!board) return;
    // The limits apply to the board's copy and leave the room's own fields as entered, so 0
    // columns builds a board 1 wide while `columns` stays 0. Code that needs the real size reads
    // it from the board, as PaintBorder does.
    board->columns = std::clamp(columns, 1, LevelAsset::kMaxSide);
    board->rows = std::clamp(rows, 1, LevelAsset::kMaxSide);
    if (board->boardHolder())
        board->GenerateBoard();
    else
        board->InitialiseList();
    status = "a fresh " + std::to_string(board->columns) + " x " + std::to_string(board->rows) + " board";
    BoardChanged();
}

// Adding the alignment offset turns a centred position back into grid numbers, and ring cells come
// out at -1 or at the column or row count. Rounding rather than truncating matters: a position of
// 1.9999 must give 2, and -0.9999 must give -1.
glm::ivec2 DesignRoom::GridOf(const engine::GameObject& cell) const {
    const glm::vec3 position = cell.transform.LocalPosition() + board->alignmentIncVector();
    return {static_cast<int>(std::lround(position.x)), static_cast<int>(std::lround(position.z))};
}

engine::GameObject* DesignRoom::CellAt(glm::vec2 pixel) const {
    const engine::Camera* camera = engine::Camera::Main();
    if (!camera || !board) return nullptr;
    const engine::Ray ray = camera->ScreenPointToRay(pixel);
    // A ray almost level with the board would make the division below blow up.
    if (std::abs(ray.direction.y) < 1e-6f) return nullptr;
    // Where the ray meets the plane y = 0: from a height of 10 with a direction y of -0.5, the
    // distance is 20. A negative distance means the plane lies behind the ray.
    const float distance = -ray.origin.y / ray.direction.y;
    if (distance < 0.0f) return nullptr;
    const glm::vec3 onBoard = ray.GetPoint(distance) + board->alignmentIncVector();
    // Rounded the same way as in GridOf, so a hit within half a cell of a centre finds that cell.
    const glm::ivec2 grid(static_cast<int>(std::lround(onBoard.x)), static_cast<int>(std::lround(onBoard.z)));
    for (const engine::Ref<engine::GameObject>& cell : board->boardCellList)
        if (cell && GridOf(*cell) == grid) return cell.get();
    return nullptr;
}

bool DesignRoom::Paint(engine::GameObject& cell) {
    if (!board) return false;
    const glm::ivec2 grid = GridOf(cell);
    // A ring cell depends on both brush and borderRole, an inner cell on the brush alone. A
    // refusal returns before BoardChanged, so the water keeps running as it was.
    if (cell.GetComponent<BorderCell>()) {
        if (!PaintBorder(cell, grid)) return false;
    } else if (Cell* inner = cell.GetComponent<Cell>()) {
        inner->ShapeType = brush;
        if (!board->UpdateCell(cell)) return false;
    } else {
        return false;
    }
    status = "painted (" + std::to_string(grid.x) + ", " + std::to_string(grid.y) + ")";
    BoardChanged();
    return true;
}

bool DesignRoom::PaintBorder(engine::GameObject& cell, glm::ivec2 grid) {
    auto* border = cell.GetComponent<BorderCell>();
    // Emptying comes before the corner and role tests, so a ring cell can be cleared whatever role
    // is selected.
    if (brush == ShapeTypeEnum::Empty) {
        border->SetType(ShapeTypeEnum::Empty, LinkTypeEnum::Regular);
        return true;
    }
    const std::optional<float> inward = InwardTurn(grid, board->columns, board->rows);
    // Two refusals share this branch, and `inward` tells them apart for the message: it has a
    // value when only the role is wrong.
    if (!inward || borderRole == LinkTypeEnum::Regular) {
        status = inward ? "the ring holds only sources and outlets"
                        : "a corner of the ring faces no cell: it holds no source or outlet";
        return false;
    }
    cell.transform.SetLocalEulerAngles({0.0f, *inward, 0.0f});
    // Any brush other than Empty lays a straight piece on the ring; the role alone tells source
    // from outlet. The cell is turned first, because which end lies away from the board depends on
    // that turn.
    border->SetType(ShapeTypeEnum::Straight, borderRole);
    // Of the piece's two ends, the one away from the board is the source or the outlet.
    if (AbstractShape* piece = border->Piece())
        AbstractCell::MarkOuterEnd(*piece, borderRole, board->boardHolder()->Position());
    return true;
}

void DesignRoom::ClearAll() {
    if (!board) return;
    board->ClearAllCells();
    status = "every cell is empty";
    BoardChanged();
}

void DesignRoom::Randomize() {
    if (!board) return;
    board->RandomizeCells();
    status = "cells turned at random";
    BoardChanged();
}

void DesignRoom::Normalize() {
    if (!board) return;
    board->NormalizeCellsRotation();
    status = "every cell on a quarter turn";
    BoardChanged();
}

std::vector<engine::GameObject*> DesignRoom::Scatter() {
    if (!board) return {};
    // Only the places still free of scenery: a fresh layout gives every place back.
    std::vector<engine::GameObject*> placed = board->LayoutObjectAtRandom(scenery, scatterMin, scatterMax);
    status = std::to_string(placed.size()) + " pieces of scenery placed";
    return placed;
}

// ---- water ----

void DesignRoom::BoardChanged() {
    MarkCells();
    RunWater();
}

void DesignRoom::MarkCells() {
    // The old tiles go with their parent, and a new set is built from the current cell list, since
    // generating or loading may have changed the number of cells.
    if (marks_) engine::Destroy(marks_.get());
    engine::GameObject* marks = engine::GameObject::Create("Cell tiles");
    marks_ = marks;
    const std::shared_ptr<engine::Mesh> inner = engine::Primitives::Box(kTileSize, kInnerTile);
    const std::shared_ptr<engine::Mesh> ring = engine::Primitives::Box(kTileSize, kRingTile);
    for (const engine::Ref<engine::GameObject>& cell : board->boardCellList) {
        // An entry may refer to a cell that no longer exists.
        if (!cell) continue;
        engine::GameObject* tile = engine::GameObject::Create("Tile", &marks->transform);
        // Just above the plinth, under the pieces.
        tile->transform.SetPosition(cell->transform.Position() + glm::vec3(0.0f, kTileSize.y * 0.5f, 0.0f));
        tile->AddComponent<engine::MeshFilter>()->SetSharedMesh(cell->GetComponent<BorderCell>() ? ring
                                                                                                 : inner);
        auto* renderer = tile->AddComponent<engine::MeshRenderer>();
        renderer->SetSharedMaterial(engine::BuiltinMaterials::Default());
        renderer->SetCastShadows(false);
    }
}

void DesignRoom::RunWater() {
    // The routine is held in waterRestart_ and replaced by the next change, so quick edits do not
    // leave several restarts waiting. Without a network there is nothing to run.
    if (network) ReplaceRoutine(waterRestart_, RestartWater());
}

engine::Routine DesignRoom::RestartWater() {
    // 1. Drain what runs now, and give the channels a moment to empty.
    network->DrainAllWater();
    co_await engine::Seconds{kDrainSeconds};
    // The network or the board may have gone during the pause, so both are tested again before
    // use.
    if (!network || !board) co_return;
    // 2. The network reads the pieces as they are now, and the water starts at the source.
    board->BoardLoadingFinishedEvent.Raise();
    network->StartWaterFromZeroConnector();
}

// ---- saving and loading ----

DesignRoom::SaveResult DesignRoom::Refuse(std::string why) {
    // Copied into status before the text is moved into the result; the other order would leave
    // status with unspecified text.
    status = why;
    return {SaveStatus::Refused, std::move(why)};
}

DesignRoom::SaveResult DesignRoom::Saved(const std::string& what) {
    status = what;
    return {SaveStatus::Saved, what};
}

// Works in the order record, folder, existing file, write, so each refusal comes before anything
// is written. NeedsConfirmation also writes nothing: the caller asks, then calls again with
// `overwrite` set.
DesignRoom::SaveResult DesignRoom::SaveLevel(bool overwrite) {
    if (!board) return Refuse("there is no board");
    // Set before the record is taken from the board, so that the record is made under the chosen
    // id.
    board->levelId = id;
    LevelAsset level = board->SaveToLevelAsset();
    level.LevelFeatures = features;
    if (std::optional<RecordFault> fault = level.FindFault())
        return Refuse(fault->field + ": " + fault->what);
    const LevelFolder target(folder);
    if (std::optional<std::string> problem = target.Problem()) return Refuse(*problem);
    if (target.HasLevel(id) && !overwrite) {
        status = NameOf(id) + " is already in " + folder.string() + ": replace it?";
        return {SaveStatus::NeedsConfirmation, status};
    }
    if (engine::Result<bool> written = target.WriteLevel(level); !written)
        return Refuse(written.error().message);
    // The board takes the new record as its level only once the write has succeeded.
    board->SetLevel(level);
    return Saved("saved " + target.LevelPath(id).string());
}

// Applies two tests before writing. First the solution is laid over the level and flooded in the
// puzzle model, which must come out solved; then the recorded solution must contain every inner
// piece that flood wets. The second catches a save made while the water is still on its way.
DesignRoom::SaveResult DesignRoom::SaveSolution(bool overwrite) {
    if (!board) return Refuse("there is no board");
    board->levelId = id;
    const LevelAsset level = board->SaveToLevelAsset();
    const LevelAsset solution = board->SaveLevelSolutionToLevelAsset();
    engine::Result<puzzle::Board> played = ToPuzzleBoard(level);
    if (!played) return Refuse(played.error().message);
    ApplySolution(played.value(), level, solution);
    const puzzle::Flow flow = puzzle::Flood(played.value());
    if (!flow.Solved())
        return Refuse(
            "the water does not reach an outlet without spilling: lay the channel out and let it run");
    // The solution keeps what the water really filled: every piece on its way must be there.
    for (std::size_t i = 0; i < level.LevelGrid.size(); ++i) {
        // The same index is used in both records, so they must list their cells in the same order.
        const CellRecord& cell = level.LevelGrid[i];
        const int index = BoardIndexOf(played.value(), cell);
        // A negative index means the cell has no place on the puzzle board; testing it first keeps
        // it from being used as an array position.
        const bool wet = index >= 0 && flow.watered[static_cast<std::size_t>(index)];
        // Ring cells are exempt; a wet inner cell that is Empty in the solution means the water
        // has not been recorded there.
        if (wet && !level.IsBorderCell(cell) && solution.LevelGrid[i].ShapeType == ShapeTypeEnum::Empty)
            return Refuse("the water has not filled the channel yet: let it run to the outlet first");
    }
    const LevelFolder target(folder);
    if (std::optional<std::string> problem = target.Problem()) return Refuse(*problem);
    if (target.HasSolution(id) && !overwrite) {
        status = "the solution of " + NameOf(id) + " is already in " + folder.string() + ": replace it?";
        return {SaveStatus::NeedsConfirmation, status};
    }
    if (engine::Result<bool> written = target.WriteSolution(solution); !written)
        return Refuse(written.error().message);
    return Saved("saved " + target.SolutionPath(id).string());
}

bool DesignRoom::Load() {
    if (!board) return false;
    engine::Result<std::optional<LevelAsset>> read = LevelFolder(folder).ReadLevel(id);
    // Two layers can be empty: a failed result carries its own error, while a good result without
    // a level means the folder has none under this id.
    if (!read || !read.value()) {
        status = read ? NameOf(id) + " is not in " + folder.string() : read.error().message;
        return false;
    }
    const LevelAsset level = *read.value();
    if (!board->LoadFromLevelAsset(level)) {
        status = NameOf(id) + " could not be built (see the log)";
        return false;
    }
    // The fields follow only after the board was built, so a failed load leaves the room's size
    // and features as they were.
    columns = level.Cols;
    rows = level.Rows;
    features = level.LevelFeatures;
    status = "loaded " + NameOf(id);
    BoardChanged();
    return true;
}

} // namespace rivulet::game
