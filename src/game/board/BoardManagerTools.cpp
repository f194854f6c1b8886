// BoardManager's design-room tools: laying out a fresh board, replacing, clearing, turning
// and straightening cells, scattering objects over the board, and saving the board as a
// level record and its watered state as a solution record.

#include "game/board/BoardManager.h"

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/World.h"
#include "game/board/AbstractCell.h"
#include "game/board/Cell.h"
#include "game/board/ModuleConnector.h"
#include "game/board/Shape.h"
#include "game/puzzle/Hint.h"
#include "game/water_view/WaterMeshAnim.h"

#include <algorithm>
#include <cmath>
#include <sstream>

namespace rivulet::game {
namespace {

constexpr float kQuarter = 90.0f;
// Angles read back from a rotation carry float noise; this much off a quarter is on it.
constexpr float kAngleNoise = 0.01f;

// The cast carries the bare number across, so ShapeTypeEnum and puzzle::PieceType have to number
// their types alike.
bool IsFixed(ShapeTypeEnum type) {
    return puzzle::IsFixedType(static_cast<puzzle::PieceType>(ToInt(type)));
}

// Records hold whole grid positions and quarter turns about y.
glm::vec3 WholePosition(glm::vec3 position) {
    return {std::round(position.x), 0.0f, std::round(position.z)};
}

glm::vec3 QuarterTurn(float yDegrees) {
    return {0.0f, static_cast<float>(puzzle::NearestQuarter(yDegrees)) * kQuarter, 0.0f};
}

std::string FormatDegrees(float degrees) {
    std::ostringstream text;
    text << degrees;
    return text.str();
}

// Water stands at every exit of the piece's surface (exits it does not list are skipped).
bool FullyWatered(const Shape* piece) {
    const WaterMeshAnim* surface = piece ? piece->RefWaterAnim.get() : nullptr;
    // A cell without a turnable piece, or a piece without a water surface, counts as dry. A
    // surface that lists no exits counts as watered, since the loop finds nothing against it.
    if (!surface) return false;
    for (const engine::Ref<ModuleConnector>& exit : surface->moduleConnectors)
        if (exit && exit->WaterState != WaterStateEnum::WaterTurnOn) return false;
    return true;
}

// Border pieces are BorderShapes, not Shapes, so a source or outlet cell yields null here.
const Shape* InnerPiece(const engine::GameObject& cell) {
    for (const Shape* shape : cell.GetComponentsInChildren<Shape>(true))
        return shape;
    return nullptr;
}

} // namespace

void BoardManager::GenerateBoard() {
    if (!boardHolder()) return;
    ToEmptyBoard();
    InitialiseList();
}

// Expects a position already shifted by the alignment: InitialiseList subtracts it, and UpdateCell
// passes on the old cell's own. Null when the template builds nothing.
engine::GameObject* BoardManager::MakeCell(bool border, glm::vec3 localPosition, glm::vec3 localAngles) {
    engine::GameObject* cell = engine::Instantiate(border ? borderCellTemplate : cellTemplate);
    if (!cell) return nullptr;
    // The parent comes first: the position and angles set next are local and count from the
    // holder.
    cell->transform.SetParent(boardHolder(), false);
    cell->transform.SetLocalPosition(localPosition);
    cell->transform.SetLocalEulerAngles(localAngles);
    return cell;
}

void BoardManager::InitialiseList() {
    EnsureBoardHolder();
    gridPosition.clear();
    boardCellList.clear();
    // Both loops run one step past the board on either side, which makes the border ring. With 4
    // columns and 3 rows, x runs from -1 to 4 and z from -1 to 3: 6 x 5 = 30 positions, 12 of them
    // inner cells and 18 border cells.
    for (int x = -1; x <= columns; ++x) {
        for (int z = -1; z <= rows; ++z) {
            const glm::vec3 position(static_cast<float>(x), 0.0f, static_cast<float>(z));
            // The unshifted position is kept, border places included, even when no cell could be
            // made for it; RandomPosition draws from this list.
            gridPosition.push_back(position);
            const bool border = x == columns || z == -1 || x == -1 || z == rows;
            if (engine::GameObject* cell = MakeCell(border, position - alignmentIncVector(), glm::vec3(0.0f)))
                boardCellList.emplace_back(cell);
        }
    }
}

// Swaps a listed cell for a new one from cellTemplate with the same place, turn and types. Null
// when the cell is not in the list, carries no AbstractCell, or no usable replacement could be
// built.
engine::GameObject* BoardManager::UpdateCell(engine::GameObject& cell) {
    const auto found = std::find_if(
        boardCellList.begin(), boardCellList.end(),
        [&cell](const engine::Ref<engine::GameObject>& listed) { return listed.get() == &cell; });
    const AbstractCell* old = cell.GetComponent<AbstractCell>();
    if (found == boardCellList.end() || !old || !boardHolder()) return nullptr;
    const ShapeTypeEnum shape = old->ShapeType;
    const LinkTypeEnum link = old->LinkType;
    engine::GameObject* fresh =
        MakeCell(false, cell.transform.LocalPosition(), cell.transform.LocalEulerAngles());
    AbstractCell* freshCell = fresh ? fresh->GetComponent<AbstractCell>() : nullptr;
    if (!freshCell) return nullptr;
    // The types are set only once MakeCell has placed the cell, because an inner cell makes its
    // piece at the cell's world placement.
    freshCell->SetType(shape, link);
    *found = fresh;
    // Once detached, the old cell is no longer among the holder's children, so UpdateCellsList
    // cannot list it again, whenever the destruction takes effect.
    cell.transform.SetParent(nullptr, true);
    engine::Destroy(&cell);
    return fresh;
}

void BoardManager::UpdateCellsList() {
    engine::Transform* holder = boardHolder();
    if (!holder) {
        engine::Log::Warning("Board Holder == null");
        return;
    }
    // The list takes the holder's child order, whatever order it had before; without a holder the
    // old list stays as it was.
    boardCellList.clear();
    for (engine::Transform* child : holder->Children())
        boardCellList.emplace_back(child->gameObject);
}

void BoardManager::ClearAllCells() {
    engine::Transform* holder = boardHolder();
    if (!holder) return;
    for (int index = 0; index < holder->ChildCount(); ++index) {
        AbstractCell* cell = holder->GetChild(index)->gameObject->GetComponent<AbstractCell>();
        if (!cell) continue;
        // Child number index is paired with entry number index of LevelGrid. With 30 entries,
        // child 29 gets its recorded link type back, while child 30 has no entry and keeps its
        // own.
        const bool recorded = level_ && index < static_cast<int>(level_->LevelGrid.size());
        cell->SetType(ShapeTypeEnum::Empty, recorded
                                                ? level_->LevelGrid[static_cast<std::size_t>(index)].LinkType
                                                : cell->LinkType);
    }
}

void BoardManager::RandomizeCells() {
    for (const engine::Ref<engine::GameObject>& object : boardCellList) {
        if (!object || !object->ActiveInHierarchy()) continue;
        const Cell* cell = object->GetComponent<Cell>();
        // Asking for Cell rather than AbstractCell leaves the border ring out of the shuffle.
        if (!cell || IsFixed(cell->ShapeType)) continue;
        // The upper bound is exclusive, so 0, 90, 180 or 270 degrees are added to the cell's
        // present turn. The piece turns along as the cell's child.
        const int quarters = engine::Random::Shared().Range(0, 4);
        object->transform.Rotate({0.0f, static_cast<float>(quarters) * kQuarter, 0.0f});
    }
}

void BoardManager::NormalizeCellsRotation() {
    for (const engine::Ref<engine::GameObject>& object : boardCellList) {
        if (!object) continue;
        glm::vec3 angles = object->transform.LocalEulerAngles();
        // The remainder past the last quarter: 130 gives 40 and goes back to 90, and 170 also goes
        // back to 90, not on to 180. But 89.995 is within the noise of the next quarter; taking
        // its remainder off would drop the cell to 0 instead of setting it to 90.
        const float past = std::fmod(angles.y, kQuarter);
        if (past < kAngleNoise || past > kQuarter - kAngleNoise) {
            // On a quarter already, but for the noise of reading a rotation back.
            angles.y = static_cast<float>(puzzle::NearestQuarter(angles.y)) * kQuarter;
        } else {
            angles.y -= past;
            engine::Log::Info("normalized: " + FormatDegrees(past));
        }
        object->transform.SetLocalEulerAngles(angles);
    }
}

std::vector<engine::GameObject*> BoardManager::CellsInGridOrder() {
    // Saving therefore also rewrites boardCellList, in the holder's child order and not in the
    // sorted order returned here.
    UpdateCellsList();
    std::vector<engine::GameObject*> cells;
    for (const engine::Ref<engine::GameObject>& object : boardCellList)
        if (object) cells.push_back(object.get());
    // Column by column, as a fresh board is laid out: a cell that UpdateCell moved to the end
    // of the holder is saved in its place, so the level and its solution agree entry by entry.
    const glm::vec3 offset = alignmentIncVector();
    std::stable_sort(cells.begin(), cells.end(),
                     [offset](const engine::GameObject* a, const engine::GameObject* b) {
                         // Adding the alignment undoes the shift that InitialiseList subtracted.
                         // Rounding before comparing keeps noise from splitting a column: x values
                         // of 0.9999 and 1.0001 both count as 1.
                         const glm::vec3 pa = WholePosition(a->transform.LocalPosition() + offset);
                         const glm::vec3 pb = WholePosition(b->transform.LocalPosition() + offset);
                         return pa.x != pb.x ? pa.x < pb.x : pa.z < pb.z;
                     });
    return cells;
}

CellRecord BoardManager::EntryOf(const engine::GameObject& object) const {
    CellRecord entry;
    entry.Position = WholePosition(object.transform.LocalPosition() + alignmentIncVector());
    // A piece the designer turned by tapping it keeps that turn: the record holds the cell's
    // turn and the piece's own together, so the level loads as the board was shown.
    float turn = object.transform.LocalEulerAngles().y;
    // The first child is taken to be the piece. A cell at 90 with its piece at 180 adds up to 270;
    // a cell without children records its own turn alone.
    if (object.transform.ChildCount() > 0) turn += object.transform.GetChild(0)->LocalEulerAngles().y;
    entry.Rotation = QuarterTurn(turn);
    if (const AbstractCell* cell = object.GetComponent<AbstractCell>()) {
        entry.ShapeType = cell->ShapeType;
        entry.LinkType = cell->LinkType;
    }
    return entry;
}

LevelAsset BoardManager::SaveToLevelAsset() {
    LevelAsset record;
    for (const engine::GameObject* cell : CellsInGridOrder())
        record.LevelGrid.push_back(EntryOf(*cell));
    record.id = levelId;
    // Rows and columns count inner cells only, while LevelGrid holds the border ring too: a full
    // board of 3 rows and 4 columns has 30 entries.
    record.Rows = rows;
    record.Cols = columns;
    return record;
}

LevelAsset BoardManager::SaveLevelSolutionToLevelAsset() {
    LevelAsset record;
    for (const engine::GameObject* cell : CellsInGridOrder()) {
        CellRecord entry = EntryOf(*cell);
        const Shape* piece = InnerPiece(*cell);
        // The piece's world angle already contains the cell's turn, so it replaces the sum made by
        // EntryOf instead of being added to it.
        if (piece) entry.Rotation = QuarterTurn(piece->transform->EulerAngles().y);
        // A cell that is not fully watered stays in the record as Empty, with its position and
        // link type, so the entry count still matches the level's. Source and outlet cells come
        // out Empty as well, having no Shape.
        if (!FullyWatered(piece)) entry.ShapeType = ShapeTypeEnum::Empty;
        record.LevelGrid.push_back(entry);
    }
    record.id = levelId;
    record.Rows = rows;
    record.Cols = columns;
    return record;
}

std::optional<glm::vec3> BoardManager::RandomPosition() {
    if (gridPosition.empty()) return std::nullopt;
    const int index = engine::Random::Shared().Range(0, static_cast<int>(gridPosition.size()));
    const glm::vec3 position = gridPosition[static_cast<std::size_t>(index)];
    // Taking the drawn position out keeps a place from being handed out twice before
    // InitialiseList refills the list.
    gridPosition.erase(gridPosition.begin() + index);
    return position;
}

std::vector<engine::GameObject*>
BoardManager::LayoutObjectAtRandom(std::span<const engine::ObjectTemplate> array, int min, int max) {
    std::vector<engine::GameObject*> placed;
    if (array.empty() || max < min) return placed;
    // The exclusive upper bound needs the + 1: min 2 and max 5 draw from 2 to 5.
    const int count = engine::Random::Shared().Range(min, max + 1);
    for (int n = 0; n < count; ++n) {
        const std::optional<glm::vec3> position = RandomPosition();
        // When the positions run out the layout ends early, so fewer than min objects may be
        // placed.
        if (!position) break;
        const auto& pick = array[static_cast<std::size_t>(
            engine::Random::Shared().Range(0, static_cast<int>(array.size())))];
        // Grid positions are record positions; the board stands shifted by its alignment.
        if (engine::GameObject* copy = engine::Instantiate(pick, *position - alignmentIncVector(),
                                                           glm::quat(1.0f, 0.0f, 0.0f, 0.0f)))
            placed.push_back(copy);
    }
    return placed;
}

} // namespace rivulet::game
