#pragma once
// The board of a level scene, built from a level record: a board holder at the world origin
// with one cell object per record entry, each holding its piece.
//
// Layout: the cell of record position P stands at world position P - alignmentIncVector().
// The holder's children are the cells in record order (entry i is child i and
// boardCellList[i]); the water network, the tutorial and the hint walk that list.
//
// Loading stages before it installs: the record is checked, the new cells are built beside
// the old board, and only when every source and outlet piece has its two ends does the old
// board go (at the end of the frame) and the new one take its place. A rejected record is
// logged as an error naming the record and the entry, and the board stays as it was.
//
// The design room lays boards out with the tools below (BoardManagerTools.cpp) and saves
// them as a level record and a solution record; in play the solution answers the hint.
//
// Sections: instance and fields, loading, restart, solutions and hints, design-room tools.

#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Template.h"
#include "game/core/LevelAndChapterNum.h"
#include "game/core/LevelAsset.h"
#include "game/core/ManagerInstance.h"

#include <glm/vec3.hpp>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace rivulet::game {

class AbstractCell;
class AbstractShape;
class BoardBatching;

class BoardManager : public engine::Behaviour {
public:
    // Starts before the session controller builds a board and the network reads it.
    static constexpr int kExecutionOrder = -300;

    // The single board of the running scene, or null. The first one made claims it; a later
    // one destroys its own object.
    static BoardManager* Instance();

    LevelAndChapterNum levelId; // the id of the record last loaded
    int columns = 8;            // inner columns of the current board
    int rows = 6;               // inner rows of the current board
    // The cells, in record order; null entries only for cells destroyed by someone else.
    std::vector<engine::Ref<engine::GameObject>> boardCellList;
    // Free grid positions for the design room's random layout.
    std::vector<glm::vec3> gridPosition;
    // Templates of an inner cell (a Cell) and of a border cell (a BorderCell).
    engine::ObjectTemplate cellTemplate;
    engine::ObjectTemplate borderCellTemplate;

    // The mesh batcher on this object, looked up when the manager wakes and starts; may be none.
    engine::Ref<BoardBatching> boardBatching;

    // Raised when a board has been built.
    engine::Event<> BoardLoadingFinishedEvent;
    // Raised when the pieces have been turned back for a restart.
    engine::Event<> RestartEvent;

    // The record last loaded; null before the first load. In the design room, the record
    // set there.
    const LevelAsset* level() const { return level_ ? &*level_ : nullptr; }
    void SetLevel(LevelAsset record) { level_ = std::move(record); }

    // The board holder, parent of every cell; null before the first load.
    engine::Transform* boardHolder() const;

    // (columns x 0.5 - 0.75, 0, rows x 0.5 - 0.75).
    glm::vec3 alignmentIncVector() const;
    // The same for a board of that many inner columns and rows.
    static glm::vec3 AlignmentFor(int cols, int rows);

    // Builds the board of `record` (see the header comment). True when built; false, with an
    // error logged and the old board kept, when the record is rejected: a fault in the record
    // itself, or a source or outlet cell whose piece lacks its inner and outer end.
    bool LoadFromLevelAsset(const LevelAsset& record);
    // The same with the record in level() (the design room); false when there is none.
    bool LoadFromLevelAsset();

    // Turns every piece back to its loaded orientation and raises RestartEvent. The cells
    // keep their record orientation.
    void Restart();

    // Destroys every cell, last child first, at the end of the frame. Nothing happens when
    // there is no holder or it is empty.
    void ToEmptyBoard();

    // ---- solutions and hints ----
    // The solution record "LevelSolutions/Level_<chapter>_<level>"; none when there is none.
    // A malformed one is logged as an error and counts as none.
    static std::optional<LevelAsset> GetLevelSolution(int chapter, int level);
    // The cell to turn next towards the current level's solution: the first cell of
    // boardCellList whose piece does not show the open sides of its solution entry (entries
    // are matched by grid position, so a list in another order still finds them). Null when
    // every piece is in place or the level has no solution.
    engine::Transform* GetNextSectionForHint();

    // ---- design-room tools ----
    // A fresh board of columns x rows: the old cells go (ToEmptyBoard), then InitialiseList.
    // Nothing without a board holder.
    void GenerateBoard();
    // Lays out columns x rows inner cells with their border ring, column by column (x from -1
    // to columns, and for each x, z from -1 to rows), each of the type its template holds; the
    // grid positions become the free positions of LayoutObjectAtRandom.
    void InitialiseList();
    // Replaces an inner cell by a fresh one of its ShapeType (the cell's LinkType kept): the
    // new cell takes the old one's place in boardCellList but is the holder's last child; the
    // old one leaves the holder at once and is destroyed at the end of the frame. Returns the
    // new cell; null when `cell` is not one of this board's cells.
    engine::GameObject* UpdateCell(engine::GameObject& cell);
    // boardCellList := the holder's children in child order. Without a holder: the warning
    // "Board Holder == null" and nothing changes.
    void UpdateCellsList();
    // Empties every cell, keeping the role of its record entry (its own role where the record
    // has no entry for it).
    void ClearAllCells();
    // Turns every active inner cell that holds no fixed piece a random quarter turn.
    void RandomizeCells();
    // Turns every cell back to the quarter turn below it, logging "normalized: r" for each cell
    // that stood r degrees past one.
    void NormalizeCellsRotation();
    // The board as a level record: positions, quarter turns (the cell's and its piece's
    // own), types and roles in grid order (column by column), id levelId, features Simple 0 0.
    LevelAsset SaveToLevelAsset();
    // The board's watered state as a solution record, in the same order: a piece keeps its type
    // and world orientation when water stands at every one of its exits, and is Empty otherwise.
    LevelAsset SaveLevelSolutionToLevelAsset();
    // Takes a random entry out of gridPosition; none when it is empty.
    std::optional<glm::vec3> RandomPosition();
    // Places between `min` and `max` (inclusive) copies of random templates of `array`, each
    // on a free grid position of the board, unturned and not attached to it; fewer when the
    // positions run out. Returns the copies.
    std::vector<engine::GameObject*> LayoutObjectAtRandom(std::span<const engine::ObjectTemplate> array,
                                                          int min, int max);

    int ExecutionOrder() const override { return kExecutionOrder; }

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    struct BuiltCell {
        engine::GameObject* object;
        AbstractCell* cell;
    };

    std::optional<std::string> FindRecordFault(const LevelAsset& record) const;
    void EnsureBoardHolder();
    std::optional<BuiltCell> BuildCell(const LevelAsset& record, int index);
    std::optional<std::string> MarkBorderEnds(const LevelAsset& record, int index, AbstractCell& cell) const;
    void DiscardStaged(const std::vector<BuiltCell>& staged);
    void Install(const LevelAsset& record, const std::vector<BuiltCell>& staged);
    engine::GameObject* MakeCell(bool border, glm::vec3 localPosition, glm::vec3 localAngles);
    CellRecord EntryOf(const engine::GameObject& cell) const;
    std::vector<engine::GameObject*> CellsInGridOrder();

    static inline ManagerInstance<BoardManager> instance_;
    std::optional<LevelAsset> level_;
    engine::Ref<engine::GameObject> boardHolder_;
};

} // namespace rivulet::game
