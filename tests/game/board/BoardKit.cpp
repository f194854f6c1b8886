/*
 * Builds small boards for tests, from piece templates and level records up to a running scene that
 * can be tapped. Piece templates go into the cell templates, BoardScene hands those to the board
 * manager, and Load has the manager build a record from them and then steps a frame. The index of
 * an entry in LevelGrid is the key shared by records and scene: what EntryAt returns is what
 * CellObject, PieceAt, ExitsAt and Tap take. Lookups, taps and RecordTurns work on the cells of
 * the current board, so they come after Load.
 */
#include "game/board/BoardKit.h"

#include "engine/core/GameObject.h"
#include "engine/input/BoxCollider.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/SpriteRenderer.h"
#include "game/board/BoardManager.h"
#include "game/board/BorderCell.h"
#include "game/board/BorderShape.h"
#include "game/board/Cell.h"
#include "game/board/ModuleConnector.h"
#include "game/board/Shape.h"
#include "game/board/ShapeClick.h"
#include "game/rules/GameManager.h"
#include "game/water/ConnectionManager.h"

#include <algorithm>

namespace rivulet::testing {

using game::ModuleConnectorType;
using game::ShapeTypeEnum;

namespace {

// The side is the quarter turn about y that carries +z onto it, so R90 lies on +x. Cell rotations
// add to this: a piece at quarter 1 has its R0 exit facing +x and its R180 exit facing -x.
glm::vec3 ExitOffset(ModuleConnectorType side) {
    switch (side) {
    case ModuleConnectorType::R0:
        return {0.0f, 0.05f, 0.5f};
    case ModuleConnectorType::R90:
        return {0.5f, 0.05f, 0.0f};
    case ModuleConnectorType::R180:
        return {0.0f, 0.05f, -0.5f};
    case ModuleConnectorType::R270:
        return {-0.5f, 0.05f, 0.0f};
    }
    return glm::vec3(0.0f);
}

const char* SideName(ModuleConnectorType side) {
    // Indexed by the number of the side, so the order here must follow the enum's values from 0 to
    // 3.
    static const char* names[] = {"R0", "R90", "R180", "R270"};
    return names[game::ToInt(side)];
}

engine::GameObject* BuildPiece(const PieceSpec& spec, engine::Transform* parent) {
    engine::GameObject* root = BuildPieceFrame(spec.name, spec.type, spec.border, parent).root;
    // Exits are created in the order of the spec. Tests depend on it when they read index 0 as the
    // inner end of a border piece and index 1 as the outer one.
    for (std::size_t k = 0; k < spec.exits.size(); ++k) {
        engine::GameObject* exit =
            engine::GameObject::Create(std::string("Exit ") + SideName(spec.exits[k]), &root->transform);
        // The choice is made per exit: one without a position of its own falls back to the
        // standard place, so an empty or shorter list is allowed.
        exit->transform.SetLocalPosition(k < spec.exitPositions.size() ? spec.exitPositions[k]
                                                                       : ExitOffset(spec.exits[k]));
        exit->AddComponent<game::ModuleConnector>()->type = spec.exits[k];
    }
    return root;
}

std::vector<engine::ObjectTemplate> AllDryPieces() {
    std::vector<engine::ObjectTemplate> pieces;
    // Starts at 1 because type 0 is Empty, which has no piece.
    for (int type = 1; type <= 9; ++type)
        pieces.push_back(DryPiece(static_cast<ShapeTypeEnum>(type)));
    return pieces;
}

} // namespace

const char* TypeName(ShapeTypeEnum type) {
    // The position in this list is the numeric value of the type, so a new type needs its name at
    // the same place as in the enum.
    static const char* names[] = {"Empty",       "Straight", "Corner",    "Tee",   "StraightFixed",
                                  "CornerFixed", "TeeFixed", "Watermill", "Screw", "Geyser"};
    return names[game::ToInt(type)];
}

PieceFrame BuildPieceFrame(const std::string& name, ShapeTypeEnum type, bool border,
                           engine::Transform* parent) {
    engine::GameObject* root = engine::GameObject::Create(name, parent);
    PieceFrame frame{root, nullptr, nullptr};
    // The two kinds share only the AbstractShape base. A border piece leaves `turnable` null, and
    // the steps below use that to skip the mesh filter link and the click handler, so a border
    // piece gets a collider but nothing that turns it.
    if (border) {
        frame.piece = root->AddComponent<game::BorderShape>();
    } else {
        frame.turnable = root->AddComponent<game::Shape>();
        frame.piece = frame.turnable;
    }
    frame.piece->ShapeType = type;

    engine::GameObject* model = engine::GameObject::Create("Model", &root->transform);
    auto* filter = model->AddComponent<engine::MeshFilter>();
    if (frame.turnable) frame.turnable->meshFilter = filter;

    engine::GameObject* shadow = engine::GameObject::Create("Shadow", &root->transform);
    shadow->transform.SetLocalPosition({0.0f, 0.01f, 0.0f});
    shadow->AddComponent<engine::SpriteRenderer>()->SetColor({0.0f, 0.0f, 0.0f, 0.5f});

    // Cells stand one unit apart, so a width of 0.9 leaves a gap of 0.1 between neighbouring
    // colliders and a tap at a piece's centre meets that piece alone.
    root->AddComponent<engine::BoxCollider>()->size = {0.9f, 0.2f, 0.9f};
    if (frame.turnable) root->AddComponent<game::ShapeClick>()->shape = frame.turnable;
    return frame;
}

// Sides are given for an unturned piece. A tee lacks R180, so at quarter 2 its exits point to 180,
// 270 and 90 and the closed side faces +z. Types not named here, such as the watermill and the
// screw, run straight through.
std::vector<ModuleConnectorType> StandardExits(ShapeTypeEnum type) {
    switch (type) {
    case ShapeTypeEnum::Corner:
    case ShapeTypeEnum::CornerFixed:
        return {ModuleConnectorType::R0, ModuleConnectorType::R90};
    case ShapeTypeEnum::Tee:
    case ShapeTypeEnum::TeeFixed:
        return {ModuleConnectorType::R0, ModuleConnectorType::R90, ModuleConnectorType::R270};
    case ShapeTypeEnum::Empty:
        return {};
    default:
        return {ModuleConnectorType::R0, ModuleConnectorType::R180};
    }
}

engine::ObjectTemplate DryPiece(const PieceSpec& spec) {
    // The spec is captured by copy, since the template may build pieces long after the caller's
    // spec is gone.
    return engine::ObjectTemplate(spec.name,
                                  [spec](engine::Transform* parent) { return BuildPiece(spec, parent); });
}

engine::ObjectTemplate DryPiece(ShapeTypeEnum type) {
    return DryPiece(PieceSpec{std::string("Dry ") + TypeName(type), type, StandardExits(type)});
}

engine::ObjectTemplate DryBorderPiece() {
    return DryPiece(PieceSpec{"Dry border end",
                              ShapeTypeEnum::Straight,
                              {ModuleConnectorType::R0, ModuleConnectorType::R180},
                              true});
}

engine::ObjectTemplate CellTemplate(std::vector<engine::ObjectTemplate> pieces, std::string name) {
    // The list and the name are captured by value, and each cell built gets the whole list
    // assigned, from which a piece can be picked by type.
    return engine::ObjectTemplate(name, [pieces, name](engine::Transform* parent) {
        engine::GameObject* cell = engine::GameObject::Create(name, parent);
        cell->AddComponent<game::Cell>()->CellTemplates = pieces;
        return cell;
    });
}

engine::ObjectTemplate BorderCellTemplate(std::vector<engine::ObjectTemplate> pieces, std::string name) {
    return engine::ObjectTemplate(name, [pieces, name](engine::Transform* parent) {
        engine::GameObject* cell = engine::GameObject::Create(name, parent);
        cell->AddComponent<game::BorderCell>()->CellTemplates = pieces;
        return cell;
    });
}

game::LevelAsset BlankLevel(int cols, int rows, int chapter, int level) {
    game::LevelAsset record;
    record.id = {chapter, level};
    record.Cols = cols;
    record.Rows = rows;
    // x is the outer loop, so position (x, z) has index (x + 1) * (rows + 2) + (z + 1). In an 8 by
    // 6 level, (0, 3) is 1 * 8 + 4 = 12. Both loops start at -1 and include the upper bound, which
    // adds the ring around the inner cells.
    for (int x = -1; x <= cols; ++x)
        for (int z = -1; z <= rows; ++z) {
            game::CellRecord cell;
            cell.Position = {static_cast<float>(x), 0.0f, static_cast<float>(z)};
            record.LevelGrid.push_back(cell);
        }
    return record;
}

// The position must be in the record, ring included, because the result of the search is used
// unchecked. The reference points into LevelGrid and goes stale if the vector grows.
game::CellRecord& CellAt(game::LevelAsset& level, int x, int z) {
    auto found =
        std::find_if(level.LevelGrid.begin(), level.LevelGrid.end(),
                     [&](const game::CellRecord& cell) { return cell.Column() == x && cell.Row() == z; });
    return *found;
}

// Gives -1 when no entry has the position. CellObject turns that into an index far out of range,
// and its checked access throws.
int EntryAt(const game::LevelAsset& level, int x, int z) {
    for (std::size_t i = 0; i < level.LevelGrid.size(); ++i)
        if (level.LevelGrid[i].Column() == x && level.LevelGrid[i].Row() == z) return static_cast<int>(i);
    return -1;
}

// Replaces type, rotation and link together, so leaving out the link makes a former source or
// outlet Regular again. The quarter is in steps of 90 degrees: 3 is stored as 270.
void Put(game::LevelAsset& level, int x, int z, ShapeTypeEnum type, int quarter, game::LinkTypeEnum link) {
    game::CellRecord& cell = CellAt(level, x, z);
    cell.ShapeType = type;
    cell.Rotation = {0.0f, static_cast<float>(quarter * 90), 0.0f};
    cell.LinkType = link;
}

game::LevelAsset RecordOf(const puzzle::Board& board) {
    game::LevelAsset record;
    record.Cols = board.Cols();
    record.Rows = board.Rows();
    for (int index = 0; index < board.CellCount(); ++index) {
        const puzzle::GridPos at = board.PositionOf(index);
        game::CellRecord cell;
        cell.Position = {static_cast<float>(at.x), 0.0f, static_cast<float>(at.z)};
        cell.Rotation = {0.0f, static_cast<float>(board[index].quarter * 90), 0.0f};
        // Piece and role are converted by number, so the puzzle model's values must agree with
        // those of the game's enums.
        cell.ShapeType = static_cast<ShapeTypeEnum>(board[index].piece);
        cell.LinkType = static_cast<game::LinkTypeEnum>(board[index].role);
        record.LevelGrid.push_back(cell);
    }
    return record;
}

// ---- the scene ----

BoardScene::BoardScene(float frameTime, bool withNetwork) : test(frameTime) {
    // The test world is set up in the initializer list, before the first object is created here.
    session = engine::GameObject::Create("Session")->AddComponent<game::GameManager>();
    board = engine::GameObject::Create("Board manager")->AddComponent<game::BoardManager>();
    board->cellTemplate = CellTemplate(AllDryPieces());
    board->borderCellTemplate = BorderCellTemplate({DryBorderPiece()});
    // Without a network the pointer stays null, which suits tests that only look at the board.
    if (withNetwork) network = engine::GameObject::Create("Network")->AddComponent<game::ConnectionManager>();
}

// Members are destroyed in reverse order, so the input system goes before the test world it was
// given.
BoardScene::~BoardScene() = default;

bool BoardScene::Load(const game::LevelAsset& level) {
    const bool built = board->LoadFromLevelAsset(level);
    // The frame is stepped after a refused record too. Tests can therefore check that the old
    // cells outlive a frame, and after a successful reload that the replaced ones are gone.
    test.Step();
    return built;
}

RowOfTwo RowOfTwoLevel(game::LevelFeatures features) {
    RowOfTwo row;
    row.level = BlankLevel(2, 1);
    row.level.LevelFeatures = features;
    // Quarter 1 turns the source's inner end to +x and quarter 3 turns the outlet's to -x, so they
    // face each other along the row. A at 90 degrees lies along it, while B at 0 lies across and
    // needs one turn. The entries come out as a = 4 and b = 7.
    Put(row.level, -1, 0, ShapeTypeEnum::Straight, 1, game::LinkTypeEnum::In);
    Put(row.level, 0, 0, ShapeTypeEnum::Straight, 1);
    Put(row.level, 1, 0, ShapeTypeEnum::Straight, 0);
    Put(row.level, 2, 0, ShapeTypeEnum::Straight, 3, game::LinkTypeEnum::Out);
    row.a = EntryAt(row.level, 0, 0);
    row.b = EntryAt(row.level, 1, 0);
    return row;
}

void BoardScene::AllowTurns() {
    session->SetGameRunning(true);
}

engine::GameObject* BoardScene::CellObject(int index) const {
    return board->boardCellList.at(static_cast<std::size_t>(index)).get();
}

// Finds turnable pieces only, so a border cell or an empty one gives null. ExitsAt searches for
// the common base instead and covers border pieces as well.
game::Shape* BoardScene::PieceAt(int index) const {
    engine::GameObject* cell = CellObject(index);
    return cell ? cell->GetComponentInChildren<game::Shape>() : nullptr;
}

std::vector<game::ModuleConnector*> BoardScene::ExitsAt(int index) const {
    engine::GameObject* cell = CellObject(index);
    game::AbstractShape* piece = cell ? cell->GetComponentInChildren<game::AbstractShape>() : nullptr;
    return piece ? piece->GetExits() : std::vector<game::ModuleConnector*>{};
}

void BoardScene::EnsureCamera() {
    // The camera is made at the first tap and then kept. Its size comes from the board loaded at
    // that moment, 10 for 8 by 6, and a later Load does not change it.
    if (camera_) return;
    input_ = std::make_unique<engine::InputSystem>(test.world);
    camera_ = engine::GameObject::Create("Camera");
    camera_->transform.SetPosition({0.0f, 30.0f, 0.0f});
    camera_->transform.SetEulerAngles({90.0f, 0.0f, 0.0f});
    auto* camera = camera_->AddComponent<engine::Camera>();
    camera->SetOrthographic(true);
    camera->SetOrthographicSize(static_cast<float>(std::max(board->columns, board->rows)) + 2.0f);
}

void BoardScene::Tap(int index) {
    EnsureCamera();
    // The entry must hold a turnable piece, as the result of PieceAt is used unchecked.
    const glm::vec3 at = PieceAt(index)->transform->Position();
    const glm::vec3 screen = camera_->GetComponent<engine::Camera>()->WorldToScreenPoint(at);
    const glm::vec2 pixel(screen.x, screen.y);
    input_->MouseMoved(pixel);
    input_->MouseButton(true, pixel);
    // Press and release each get a frame of their own, so the input system sees the button go down
    // before it comes up.
    test.Step();
    input_->MouseButton(false, pixel);
    test.Step();
}

// Finds the entry by the cell the piece hangs under. Gives -1 for a piece that is on none of the
// current cells.
int BoardScene::EntryOf(const game::Shape* shape) const {
    for (std::size_t i = 0; i < board->boardCellList.size(); ++i)
        if (board->boardCellList[i] && shape->transform->IsChildOf(&board->boardCellList[i]->transform))
            return static_cast<int>(i);
    return -1;
}

// Subscribes to the pieces on the board at this moment, so a board loaded later needs another
// call. The handlers keep `this`, so the scene must stay where it is while pieces can still turn.
void BoardScene::RecordTurns() {
    for (const engine::Ref<engine::GameObject>& cell : board->boardCellList) {
        game::Shape* piece = cell ? cell->GetComponentInChildren<game::Shape>() : nullptr;
        if (!piece) continue;
        piece->RotateStartEvent.Subscribe(
            [this](game::Shape* shape) { turnLog.push_back("start " + std::to_string(EntryOf(shape))); });
        piece->RotateFinishEvent.Subscribe([this](game::Shape* shape, game::RotationType type) {
            turnLog.push_back("finish " + std::to_string(EntryOf(shape)) +
                              (type == game::RotationType::Undo ? " undo" : " normal"));
        });
    }
}

} // namespace rivulet::testing
