/*
 * Turns level records into cell objects under one holder, and compares the standing board with a
 * solution record for hints. A load runs FindRecordFault, EnsureBoardHolder, then BuildCell and
 * MarkBorderEnds for each entry; Install alone replaces the current board and its fields.
 * Listeners such as the batcher act on the events, so these are raised last, when the cells
 * already stand as they should. Record positions and world positions differ by AlignmentFor, which
 * loading subtracts and the hint adds back.
 */
#include "game/board/BoardManager.h"

#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/core/World.h"
#include "game/board/AbstractCell.h"
#include "game/board/AbstractShape.h"
#include "game/board/BoardBatching.h"
#include "game/board/ModuleConnector.h"
#include "game/core/RecordNames.h"
#include "game/core/Style.h"
#include "game/puzzle/Hint.h"

#include <cmath>
#include <map>
#include <string>
#include <utility>

namespace rivulet::game {
namespace {

constexpr const char* kPlainHolderName = "Board";

std::string RecordName(const LevelAsset& record) {
    return LevelRecordName(record.id.ChapterNum, record.id.LevelNum);
}

std::string EntryName(int index) {
    return "LevelGrid[" + std::to_string(index) + "]";
}

const char* RoleName(LinkTypeEnum linkType) {
    return linkType == LinkTypeEnum::In ? "a source (In)" : "an outlet (Out)";
}

} // namespace

BoardManager* BoardManager::Instance() {
    return instance_.get();
}

// A manager that fails to claim the single slot stops here and looks nothing up.
void BoardManager::Awake() {
    if (!instance_.Claim(this)) return;
    boardBatching = GetComponent<BoardBatching>();
}

// Catches a batcher that was added to this object after Awake.
void BoardManager::Start() {
    if (!boardBatching) boardBatching = GetComponent<BoardBatching>();
}

void BoardManager::OnDestroy() {
    instance_.Release(this);
}

engine::Transform* BoardManager::boardHolder() const {
    engine::GameObject* holder = boardHolder_.get();
    return holder ? &holder->transform : nullptr;
}

glm::vec3 BoardManager::alignmentIncVector() const {
    return AlignmentFor(columns, rows);
}

glm::vec3 BoardManager::AlignmentFor(int cols, int rows) {
    return {static_cast<float>(cols) * 0.5f - 0.75f, 0.0f, static_cast<float>(rows) * 0.5f - 0.75f};
}

// ---- loading ----

bool BoardManager::LoadFromLevelAsset() {
    if (!level_) {
        engine::Log::Error("BoardManager: there is no level record to build the board from");
        return false;
    }
    // A copy is passed because Install assigns level_ while it is still reading the record through
    // a reference.
    const LevelAsset record = *level_;
    return LoadFromLevelAsset(record);
}

bool BoardManager::LoadFromLevelAsset(const LevelAsset& record) {
    // Checked before anything is created, so a fault found here needs no clearing up.
    if (std::optional<std::string> fault = FindRecordFault(record)) {
        engine::Log::Error("BoardManager: " + RecordName(record) + ": " + *fault +
                           "; the board was not built");
        return false;
    }
    // The holder must stand before the cells are built, as MarkBorderEnds measures distances from
    // it.
    EnsureBoardHolder();

    std::vector<BuiltCell> staged;
    staged.reserve(record.LevelGrid.size());
    for (int index = 0; index < static_cast<int>(record.LevelGrid.size()); ++index) {
        std::optional<BuiltCell> built = BuildCell(record, index);
        if (!built) {
            engine::Log::Error("BoardManager: " + RecordName(record) + ": the cell template for " +
                               EntryName(index) + " makes no cell; the board was not built");
            DiscardStaged(staged);
            return false;
        }
        // The cell joins the staged list before its ends are checked, so that a failure there
        // discards this cell together with the earlier ones.
        staged.push_back(*built);
        if (std::optional<std::string> fault = MarkBorderEnds(record, index, *built->cell)) {
            engine::Log::Error("BoardManager: " + RecordName(record) + ": " + *fault +
                               "; the board was not built");
            DiscardStaged(staged);
            return false;
        }
    }
    Install(record, staged);
    // Raised after Install, so a listener already finds the new boardCellList, columns, rows and
    // levelId.
    BoardLoadingFinishedEvent.Raise();
    return true;
}

std::optional<std::string> BoardManager::FindRecordFault(const LevelAsset& record) const {
    if (std::optional<RecordFault> fault = record.FindFault()) return fault->field + ": " + fault->what;
    if (!cellTemplate.Valid()) return std::string("the board has no cell template");
    if (!borderCellTemplate.Valid()) return std::string("the board has no border cell template");
    return std::nullopt;
}

// A holder that exists is kept across loads, so the style's template matters only when one has to
// be made. An empty name, an unknown template or a failed instantiation all fall back to a plain
// object.
void BoardManager::EnsureBoardHolder() {
    if (boardHolder_) return;
    const std::string& holderName = Style::Instance()->style.boardTemplate;
    const engine::ObjectTemplate* holderTemplate =
        holderName.empty() ? nullptr : engine::Templates::Find(holderName);
    engine::GameObject* holder = holderTemplate ? engine::Instantiate(*holderTemplate, glm::vec3(0.0f),
                                                                      glm::quat(1.0f, 0.0f, 0.0f, 0.0f))
                                                : nullptr;
    if (!holder) holder = engine::GameObject::Create(kPlainHolderName);
    holder->transform.SetPositionAndRotation(glm::vec3(0.0f), glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
    boardHolder_ = holder;
}

std::optional<BoardManager::BuiltCell> BoardManager::BuildCell(const LevelAsset& record, int index) {
    const CellRecord& entry = record.LevelGrid[static_cast<std::size_t>(index)];
    const bool border = record.IsBorderCell(entry);
    engine::GameObject* object = engine::Instantiate(border ? borderCellTemplate : cellTemplate);
    AbstractCell* cell = object ? object->GetComponent<AbstractCell>() : nullptr;
    if (!cell) {
        // Nothing else refers to this object yet, so it has to be destroyed here or it would stay
        // in the scene.
        if (object) engine::DestroyImmediate(object);
        return std::nullopt;
    }
    cell->SetType(entry.ShapeType, entry.LinkType);
    // Inner cells carry their record index in the name: entry 12 of a template named Cell becomes
    // Cell12. Border cells keep the template's name.
    if (!border) object->SetName(object->Name() + std::to_string(index));
    // The alignment comes from the record, not from alignmentIncVector(): columns and rows still
    // describe the old board until Install runs.
    object->transform.SetPosition(entry.Position - AlignmentFor(record.Cols, record.Rows));
    object->transform.SetEulerAngles(entry.Rotation);
    return BuiltCell{object, cell};
}

std::optional<std::string> BoardManager::MarkBorderEnds(const LevelAsset& record, int index,
                                                        AbstractCell& cell) const {
    const CellRecord& entry = record.LevelGrid[static_cast<std::size_t>(index)];
    // Regular cells have no ends to mark and pass at once, with or without a piece.
    if (entry.LinkType == LinkTypeEnum::Regular) return std::nullopt;
    AbstractShape* piece = cell.Piece();
    if (!piece) return EntryName(index) + " is " + RoleName(entry.LinkType) + " cell but holds no piece";
    // Border pieces are marked again now that they stand in place: the end farther from the
    // board holder is the one on the board's outer edge. Inner cells keep their own choice.
    const glm::vec3 centre = boardHolder_ ? boardHolder_->transform.Position() : glm::vec3(0.0f);
    // For an inner source or outlet nothing is marked here; it is enough that its piece has at
    // least two exits.
    const bool marked = record.IsBorderCell(entry)
                            ? AbstractCell::MarkOuterEnd(*piece, entry.LinkType, centre)
                            : piece->GetExits().size() >= 2;
    if (marked) return std::nullopt;
    return EntryName(index) + " is " + RoleName(entry.LinkType) + " cell but its piece has " +
           std::to_string(piece->GetExits().size()) +
           " exit(s); a source or outlet piece needs two, its inner and its outer end";
}

// Staged cells are not yet children of the holder, so ToEmptyBoard would not reach them. They go
// at once, before a frame can show them beside the old board.
void BoardManager::DiscardStaged(const std::vector<BuiltCell>& staged) {
    for (const BuiltCell& built : staged)
        engine::DestroyImmediate(built.object);
}

void BoardManager::Install(const LevelAsset& record, const std::vector<BuiltCell>& staged) {
    // The fields change only here, after every check has passed, which is why a rejected record
    // leaves them describing the board that still stands.
    levelId = record.id;
    level_ = record;
    columns = record.Cols;
    rows = record.Rows;
    // The old cells must leave before the new ones are attached, since ToEmptyBoard removes
    // whatever the holder has.
    ToEmptyBoard();
    boardCellList.clear();
    boardCellList.reserve(staged.size());
    for (const BuiltCell& built : staged) {
        built.object->transform.SetParent(boardHolder(), true);
        boardCellList.emplace_back(built.object);
    }
}

// ---- restart and clearing ----

void BoardManager::Restart() {
    const glm::vec3 unturned(0.0f);
    for (const engine::Ref<engine::GameObject>& cell : boardCellList) {
        // The cell's first child is taken to be its piece; an empty cell has none and is skipped.
        if (!cell || cell->transform.ChildCount() == 0) continue;
        engine::Transform* piece = cell->transform.GetChild(0);
        piece->SetLocalEulerAngles(unturned);
        // The turn is cleared on the piece and on its first child alike, so neither keeps a
        // leftover angle.
        if (piece->ChildCount() > 0) piece->GetChild(0)->SetLocalEulerAngles(unturned);
    }
    // The batcher merges again on this event from where the models stand, so it must come after
    // every piece has been turned back.
    RestartEvent.Raise();
}

// Children are taken from the last to the first because detaching one shortens the list; counting
// down keeps the remaining indices valid.
void BoardManager::ToEmptyBoard() {
    engine::Transform* holder = boardHolder();
    if (!holder) return;
    // The cells leave the holder at once, so a board laid out in the same frame is alone in
    // it; they are destroyed at the end of the frame.
    for (int child = holder->ChildCount() - 1; child >= 0; --child) {
        engine::GameObject* cell = holder->GetChild(child)->gameObject;
        cell->transform.SetParent(nullptr, true);
        engine::Destroy(cell);
    }
}

// ---- solutions and hints ----

std::optional<LevelAsset> BoardManager::GetLevelSolution(int chapter, int level) {
    const std::string name = LevelSolutionName(chapter, level);
    engine::Result<std::optional<LevelAsset>> loaded = engine::Resources::LoadRecord<LevelAsset>(name);
    // A failed result is a record that could not be read and is logged; a successful result may
    // still hold no record, and that is returned without a message.
    if (!loaded) {
        engine::Log::Error("BoardManager: the solution " + name +
                           " cannot be read: " + loaded.error().message);
        return std::nullopt;
    }
    return std::move(loaded.value());
}

engine::Transform* BoardManager::GetNextSectionForHint() {
    UpdateCellsList();
    const std::optional<LevelAsset> solution = GetLevelSolution(levelId.ChapterNum, levelId.LevelNum);
    if (!solution) return nullptr;
    // The map points into `solution`, which must therefore outlive it. If two entries share a grid
    // position, emplace keeps the first.
    std::map<std::pair<int, int>, const CellRecord*> wantedAt;
    for (const CellRecord& entry : solution->LevelGrid)
        wantedAt.emplace(std::pair{entry.Column(), entry.Row()}, &entry);

    // The two lists grow together, so the index that NextCellToTurn returns also picks the cell's
    // transform.
    std::vector<puzzle::HintCell> cells;
    std::vector<engine::Transform*> sections;
    for (const engine::Ref<engine::GameObject>& object : boardCellList) {
        if (!object || object->transform.ChildCount() == 0) continue;
        const AbstractCell* cell = object->GetComponent<AbstractCell>();
        // Undoes the shift made at loading: on an 8 by 6 board a cell at x -1.25, z 0.75 gives (2,
        // 3), column 2 and row 3. Rounding absorbs small float errors that would make the lookup
        // miss.
        const glm::vec3 position = object->transform.LocalPosition() + alignmentIncVector();
        const auto wanted = wantedAt.find(
            {static_cast<int>(std::lround(position.x)), static_cast<int>(std::lround(position.z))});
        // Grid positions that the solution leaves Empty are passed over, so a piece the solution
        // does not use is never suggested.
        if (!cell || wanted == wantedAt.end() || wanted->second->ShapeType == ShapeTypeEnum::Empty) continue;
        // The world angle joins the cell's own orientation with the turns of its piece, which
        // makes it comparable with the solution's angle.
        const float angle = object->transform.GetChild(0)->EulerAngles().y;
        cells.push_back({static_cast<puzzle::PieceType>(ToInt(cell->ShapeType)),
                         puzzle::NearestQuarter(angle), puzzle::NearestQuarter(wanted->second->Rotation.y)});
        sections.push_back(&object->transform);
    }
    const std::optional<int> next = puzzle::NextCellToTurn(cells);
    return next ? sections[static_cast<std::size_t>(*next)] : nullptr;
}

} // namespace rivulet::game
