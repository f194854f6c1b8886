#pragma once
// A level scene's board, network and session in a headless world, with small piece templates
// whose exits sit where the game's pieces have them (half a unit out on each open side), and
// level records written in a few lines. Pieces made here carry no water; the water tests
// use the game's own templates.

#include "engine/core/Template.h"
#include "engine/input/InputSystem.h"
#include "game/core/Enums.h"
#include "game/core/LevelAsset.h"
#include "game/puzzle/Board.h"
#include "support/TestWorld.h"

#include <memory>
#include <string>
#include <vector>

namespace rivulet::game {
class AbstractShape;
class BoardManager;
class ConnectionManager;
class GameManager;
class ModuleConnector;
class Shape;
} // namespace rivulet::game

namespace rivulet::testing {

// Exits of a piece type in template order, as the puzzle model lists them.
std::vector<game::ModuleConnectorType> StandardExits(game::ShapeTypeEnum type);

struct PieceSpec {
    PieceSpec(std::string name, game::ShapeTypeEnum type, std::vector<game::ModuleConnectorType> exits,
              bool border = false, std::vector<glm::vec3> exitPositions = {})
        : name(std::move(name)), type(type), exits(std::move(exits)), border(border),
          exitPositions(std::move(exitPositions)) {}

    std::string name;
    game::ShapeTypeEnum type = game::ShapeTypeEnum::Straight;
    std::vector<game::ModuleConnectorType> exits;
    bool border = false; // a BorderShape root instead of a Shape
    // Local positions of the exits when they are not the standard ones.
    std::vector<glm::vec3> exitPositions;
};
// What every kit piece has below its exits: the root with the piece (a Shape, or a BorderShape
// for the border), the model as its first child, a ground shadow, and a tap collider.
struct PieceFrame {
    engine::GameObject* root;
    game::AbstractShape* piece;
    game::Shape* turnable; // null for a border piece
};
PieceFrame BuildPieceFrame(const std::string& name, game::ShapeTypeEnum type, bool border,
                           engine::Transform* parent);
const char* TypeName(game::ShapeTypeEnum type);

// A piece frame with the exits of `spec` on its root.
engine::ObjectTemplate DryPiece(const PieceSpec& spec);
// A turnable (or fixed) piece of `type` with its standard exits; names are unique per type.
engine::ObjectTemplate DryPiece(game::ShapeTypeEnum type);
// The border source and outlet piece: R0 the inner end, R180 the outer end.
engine::ObjectTemplate DryBorderPiece();

engine::ObjectTemplate CellTemplate(std::vector<engine::ObjectTemplate> pieces, std::string name = "Cell");
engine::ObjectTemplate BorderCellTemplate(std::vector<engine::ObjectTemplate> pieces,
                                          std::string name = "Border");

// Level records: every ring and inner cell present, column by column, all Empty.
game::LevelAsset BlankLevel(int cols, int rows, int chapter = 0, int level = 0);
// The entry of grid position (x, z), and its index in the record.
game::CellRecord& CellAt(game::LevelAsset& level, int x, int z);
int EntryAt(const game::LevelAsset& level, int x, int z);
void Put(game::LevelAsset& level, int x, int z, game::ShapeTypeEnum type, int quarter = 0,
         game::LinkTypeEnum link = game::LinkTypeEnum::Regular);
// The source, two straights A and B, and the outlet in one row: B stands across the row until
// it is turned once; turning A breaks the row instead. `a` and `b` are their entries.
struct RowOfTwo {
    game::LevelAsset level;
    int a = 0;
    int b = 0;
};
RowOfTwo RowOfTwoLevel(game::LevelFeatures features);
// The record of a puzzle board: entry i is the board's cell i.
game::LevelAsset RecordOf(const puzzle::Board& board);

// A level scene: session, board and network (in that start order) on their own objects.
// Templates default to the dry kit; a test may set the board's templates before Load.
class BoardScene {
public:
    explicit BoardScene(float frameTime = 1.0f / 60.0f, bool withNetwork = true);
    ~BoardScene();

    TestWorld test;
    game::GameManager* session = nullptr;
    game::BoardManager* board = nullptr;
    game::ConnectionManager* network = nullptr;

    // Builds the board and steps one frame, so every component has started.
    bool Load(const game::LevelAsset& level);
    // Lets the player turn pieces (as the sky-clear does) without starting the water.
    void AllowTurns();

    // The cell object of record entry `index`, its piece, and the piece's exits.
    engine::GameObject* CellObject(int index) const;
    game::Shape* PieceAt(int index) const;
    std::vector<game::ModuleConnector*> ExitsAt(int index) const;

    // A press and release over the piece of entry `index`, through the input system and a
    // camera looking straight down at the board. Steps the frames the tap takes.
    void Tap(int index);
    // The turn events of every piece, as "start <entry>" and "finish <entry> normal|undo".
    std::vector<std::string> turnLog;
    void RecordTurns();

private:
    void EnsureCamera();
    int EntryOf(const game::Shape* shape) const;

    std::unique_ptr<engine::InputSystem> input_;
    engine::GameObject* camera_ = nullptr;
};

} // namespace rivulet::testing
