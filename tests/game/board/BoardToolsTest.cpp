// The design room's board tools on a headless board: laying out, replacing, clearing,
// turning and straightening cells, and the level and solution records they save, read back
// through the record loader.

#include "game/board/BoardKit.h"
#include "game/water/WaterKit.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/World.h"
#include "game/board/AbstractCell.h"
#include "game/board/BoardManager.h"
#include "game/board/BorderCell.h"
#include "game/board/Shape.h"
#include "game/core/LevelBoard.h"
#include "game/puzzle/Flow.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>

namespace {

using rivulet::engine::GameObject;
using rivulet::engine::LogCapture;
using rivulet::game::AbstractCell;
using rivulet::game::LevelAsset;
using rivulet::game::LinkTypeEnum;
using rivulet::game::ShapeTypeEnum;
using rivulet::testing::BlankLevel;
using rivulet::testing::BoardScene;
using rivulet::testing::EntryAt;
using rivulet::testing::Put;

// A cell's local position is shifted by the board's alignment, so adding the increment gives back
// the grid coordinates a record uses. Rounding removes float noise, which lets the tests below
// compare positions with == instead of a tolerance.
glm::vec3 RecordPosition(const rivulet::game::BoardManager& board, const GameObject& cell) {
    return glm::round(cell.transform.LocalPosition() + board.alignmentIncVector());
}

// The 3 x 3 board is loaded first so that GenerateBoard has old cells to get rid of. The border
// ring adds one cell on each side, so 2 columns by 1 row gives (2 + 2) x (1 + 2) = 12 cells.
TEST(BoardTools, InitialiseListLaysOutTheRingAndTheInnerCellsColumnByColumn) {
    BoardScene scene(1.0f / 60.0f, false);
    auto& board = *scene.board;
    ASSERT_TRUE(scene.Load(BlankLevel(3, 3)));
    board.columns = 2;
    board.rows = 1;
    board.GenerateBoard();

    ASSERT_EQ(board.boardCellList.size(), 12u);
    // No frame is stepped before this count. Old cells that waited for the end of the frame while
    // still attached to the holder would be counted here too.
    ASSERT_EQ(board.boardHolder()->ChildCount(), 12) << "the old board left the holder at once";
    std::vector<glm::vec3> positions;
    std::vector<glm::vec3> inner;
    for (const auto& cell : board.boardCellList) {
        positions.push_back(RecordPosition(board, *cell));
        if (!cell->GetComponent<rivulet::game::BorderCell>()) inner.push_back(positions.back());
    }
    // x is the outer loop and z the inner one. Column x = -1 fills entries 0 to 2 with z = -1, 0,
    // 1, so entry 3 opens column x = 0 and the last entry is the far corner (2, 1).
    EXPECT_EQ(positions.front(), glm::vec3(-1, 0, -1));
    EXPECT_EQ(positions[1], glm::vec3(-1, 0, 0));
    EXPECT_EQ(positions[3], glm::vec3(0, 0, -1));
    EXPECT_EQ(positions.back(), glm::vec3(2, 0, 1));
    EXPECT_THAT(inner, ::testing::ElementsAre(glm::vec3(0, 0, 0), glm::vec3(1, 0, 0)));
    // gridPosition runs parallel to boardCellList, so index i must mean the same cell in both.
    EXPECT_EQ(board.gridPosition, positions);

    board.columns = 6;
    board.rows = 5;
    board.GenerateBoard();
    // Changing both fields and generating again must leave nothing of the 12-cell board: (6 + 2) x
    // (5 + 2) = 56.
    EXPECT_EQ(board.boardCellList.size(), 8u * 7u);
    EXPECT_EQ(board.SaveToLevelAsset().FindFault(), std::nullopt);
}

// Replacing a cell swaps the list entry in place, but the new object becomes the last child of the
// holder. The two orders therefore differ until UpdateCellsList rebuilds the list from the
// children, and saving has to give the same record with either order.
TEST(BoardTools, UpdateCellKeepsTheListPlaceUntilTheListIsReadFromTheHolder) {
    BoardScene scene(1.0f / 60.0f, false);
    auto level = BlankLevel(3, 2);
    Put(level, 0, 0, ShapeTypeEnum::Corner, 1);
    const auto entry = static_cast<std::size_t>(EntryAt(level, 0, 0));
    ASSERT_TRUE(scene.Load(level));
    auto& board = *scene.board;

    // This has to be a Ref and not a plain pointer: it tests false once the object is destroyed,
    // which is what the check after Step relies on.
    rivulet::engine::Ref<GameObject> old = board.boardCellList[entry];
    GameObject* fresh = board.UpdateCell(*old);
    ASSERT_NE(fresh, nullptr);
    EXPECT_EQ(board.boardCellList[entry].get(), fresh);
    EXPECT_EQ(fresh->GetComponent<AbstractCell>()->ShapeType, ShapeTypeEnum::Corner);
    // The old cell can still be read here because its destruction waits for the end of the frame.
    EXPECT_EQ(fresh->transform.LocalEulerAngles(), old->transform.LocalEulerAngles());
    EXPECT_NE(fresh->GetComponent<AbstractCell>()->Piece(), nullptr);

    // The reread happens before any frame has passed. The unchanged list size shows that the
    // replaced cell, although still alive, is no longer counted among the holder's children.
    board.UpdateCellsList();
    EXPECT_EQ(board.boardCellList.back().get(), fresh);
    EXPECT_EQ(board.boardCellList.size(), level.LevelGrid.size());
    scene.test.Step();
    EXPECT_FALSE(old) << "the replaced cell is gone at the end of the frame";

    // Saved records keep grid order, so the moved cell has its old entry again in both.
    const LevelAsset saved = board.SaveToLevelAsset();
    EXPECT_EQ(saved.LevelGrid[entry].ShapeType, ShapeTypeEnum::Corner);
    EXPECT_EQ(saved.LevelGrid, level.LevelGrid);
    EXPECT_EQ(board.SaveLevelSolutionToLevelAsset().LevelGrid[entry].Position,
              level.LevelGrid[entry].Position);
}

// Clearing pairs cells with record entries by index. With 36 cells and 16 entries, the cells from
// index 16 on have no entry to take a role from, and the loop must still empty them without
// reading past the end of the record.
TEST(BoardTools, ClearAllCellsKeepsRolesAndCopesWithABoardLargerThanItsRecord) {
    BoardScene scene(1.0f / 60.0f, false);
    auto level = BlankLevel(2, 2);
    Put(level, -1, 0, ShapeTypeEnum::Straight, 1, LinkTypeEnum::In);
    Put(level, 0, 0, ShapeTypeEnum::Tee);
    ASSERT_TRUE(scene.Load(level));
    auto& board = *scene.board;
    board.columns = 4;
    board.rows = 4;
    board.GenerateBoard(); // 36 cells, the record has 16
    board.ClearAllCells();
    for (const auto& cell : board.boardCellList)
        EXPECT_EQ(cell->GetComponent<AbstractCell>()->ShapeType, ShapeTypeEnum::Empty);
    EXPECT_EQ(board.boardCellList[static_cast<std::size_t>(EntryAt(level, -1, 0))]
                  ->GetComponent<AbstractCell>()
                  ->LinkType,
              LinkTypeEnum::In)
        << "child i takes the role of record entry i";
}

// The fixed pieces start at 90, 180 and 270 degrees. None starts at 0, so a randomizer that reset
// them to 0 would fail just like one that turned them.
TEST(BoardTools, RandomizeNeverTurnsAFixedPiece) {
    BoardScene scene(1.0f / 60.0f, false);
    auto level = BlankLevel(3, 2);
    Put(level, 0, 0, ShapeTypeEnum::CornerFixed, 1);
    Put(level, 1, 0, ShapeTypeEnum::StraightFixed, 2);
    Put(level, 2, 0, ShapeTypeEnum::TeeFixed, 3);
    Put(level, 0, 1, ShapeTypeEnum::Corner);
    Put(level, 1, 1, ShapeTypeEnum::Tee);
    ASSERT_TRUE(scene.Load(level));
    // The seed makes the draws repeatable. Twelve even draws among four quarters would miss at
    // least one quarter about one time in eight, so an unseeded run could fail now and then.
    rivulet::engine::Random::Shared().Seed(7);
    std::set<int> turnableQuarters;
    for (int round = 0; round < 12; ++round) {
        scene.board->RandomizeCells();
        for (int x = 0; x < 3; ++x)
            EXPECT_NEAR(scene.CellObject(EntryAt(level, x, 0))->transform.LocalEulerAngles().y,
                        90.0f * (x + 1), 1e-3f);
        // The angle is rounded to whole quarters and taken modulo 4, so 0 and a reading just below
        // 360 count as the same quarter.
        turnableQuarters.insert(
            static_cast<int>(
                std::lround(scene.CellObject(EntryAt(level, 0, 1))->transform.LocalEulerAngles().y / 90.0f)) %
            4);
    }
    EXPECT_EQ(turnableQuarters.size(), 4u) << "every quarter turn is drawn";
}

// Entries 4, 5 and 6 of a 2 x 1 board are the inner cell (0, 0) and the border cells (0, 1) and
// (1, -1), so straightening covers the ring as well.
TEST(BoardTools, NormalizeTurnsCellsBackToTheQuarterBelowAndSaysHowFar) {
    BoardScene scene(1.0f / 60.0f, false);
    ASSERT_TRUE(scene.Load(BlankLevel(2, 1)));
    auto& board = *scene.board;
    board.boardCellList[4]->transform.SetLocalEulerAngles({0.0f, 100.0f, 0.0f});
    board.boardCellList[5]->transform.SetLocalEulerAngles({0.0f, 270.0f, 0.0f});
    // 225.5 is nearer to 270 than to 180, so this cell tells rounding down apart from rounding to
    // the nearest quarter.
    board.boardCellList[6]->transform.SetLocalEulerAngles({0.0f, 225.5f, 0.0f});
    LogCapture log;
    board.NormalizeCellsRotation();
    EXPECT_NEAR(board.boardCellList[4]->transform.LocalEulerAngles().y, 90.0f, 1e-3f);
    EXPECT_NEAR(board.boardCellList[5]->transform.LocalEulerAngles().y, 270.0f, 1e-3f);
    EXPECT_NEAR(board.boardCellList[6]->transform.LocalEulerAngles().y, 180.0f, 1e-3f);
    std::vector<std::string> lines;
    for (const auto& line : log.Lines())
        lines.push_back(line.text);
    // The list must match exactly. 100 - 90 = 10 and 225.5 - 180 = 45.5 are reported in list
    // order, and the cell already at 270 writes no line.
    EXPECT_THAT(lines, ::testing::ElementsAre(::testing::StartsWith("normalized: 10"),
                                              ::testing::StartsWith("normalized: 45.5")));
}

// Source, three straights and an outlet along row 0; a corner above the middle that no water
// reaches, and a tee at the end of a branch that stays dry on one side.
struct WateredLine : rivulet::testing::WaterScene {
    WateredLine() {
        level = BlankLevel(3, 2);
        Put(level, -1, 0, ShapeTypeEnum::Straight, 1, LinkTypeEnum::In);
        Put(level, 0, 0, ShapeTypeEnum::Straight, 1);
        // For a straight, quarter 3 opens the same way as quarter 1, so water passes either way.
        // The different number lets a test see that the solution keeps 270 degrees and does not
        // reduce it to 90.
        Put(level, 1, 0, ShapeTypeEnum::Straight, 3);
        Put(level, 2, 0, ShapeTypeEnum::Straight, 1);
        Put(level, 3, 0, ShapeTypeEnum::Straight, 3, LinkTypeEnum::Out);
        Put(level, 1, 1, ShapeTypeEnum::Corner, 0);
        // The order matters: the pieces must be on the board before the water starts, and the
        // water must have settled before a solution is saved, since what is kept depends on where
        // the water got to.
        Load(level);
        StartWater();
        Settle();
    }
    // The record as it was authored, kept as the expected value for what the board saves.
    LevelAsset level;
};

TEST(BoardTools, SavedLevelAndSolutionReadBackThroughTheLoaderAndFitEachOther) {
    WateredLine scene;
    auto& board = *scene.board;
    // The id is set on the board after loading, so finding 2 and 7 in the saved record shows that
    // it was taken from the board.
    board.levelId = {2, 7};
    const LevelAsset saved = board.SaveToLevelAsset();
    const LevelAsset solution = board.SaveLevelSolutionToLevelAsset();

    // Each record goes out to JSON and back through the same loader that reads level files, so a
    // field lost on either side shows up as a difference.
    for (const LevelAsset* record : {&saved, &solution}) {
        auto read = LevelAsset::FromJson(record->ToJson(), "saved.json");
        ASSERT_TRUE(read) << read.error().message;
        EXPECT_EQ(read.value(), *record);
    }
    EXPECT_EQ(saved.id.ChapterNum, 2);
    EXPECT_EQ(saved.id.LevelNum, 7);
    // The id is the one allowed difference from the authored level: running water must not leak
    // into the saved record.
    LevelAsset expected = scene.level;
    expected.id = {2, 7};
    EXPECT_EQ(saved, expected);

    EXPECT_EQ(rivulet::game::FindSolutionMismatch(saved, solution), std::nullopt);
    const auto kept = [&](int x, int z) { return solution.LevelGrid[EntryAt(saved, x, z)].ShapeType; };
    EXPECT_EQ(kept(0, 0), ShapeTypeEnum::Straight);
    EXPECT_EQ(kept(1, 0), ShapeTypeEnum::Straight);
    EXPECT_EQ(kept(1, 1), ShapeTypeEnum::Empty) << "a dry piece is not part of the solution";
    EXPECT_EQ(kept(-1, 0), ShapeTypeEnum::Empty) << "border pieces never are";
    EXPECT_NEAR(solution.LevelGrid[EntryAt(saved, 1, 0)].Rotation.y, 270.0f, 1e-3f);

    // The last check leaves the scene behind: the saved level becomes a puzzle board, the solution
    // is applied to it, and the flood must reach a solved state from those two records alone.
    auto puzzleBoard = rivulet::game::ToPuzzleBoard(saved);
    ASSERT_TRUE(puzzleBoard);
    rivulet::game::ApplySolution(puzzleBoard.value(), saved, solution);
    EXPECT_TRUE(rivulet::puzzle::Flood(puzzleBoard.value()).Solved());
}

// Being wet is not enough to be kept. The straight at (1, 0) and the corner at (0, 1) are both
// fed, but each has its other exit facing an empty cell, so both are dropped while the tee stays.
// The level has no outlet, so saving a solution does not depend on the board being solved.
TEST(BoardTools, OnlyPiecesWithWaterAtEveryExitAreKeptInTheSolution) {
    rivulet::testing::WaterScene scene;
    auto level = BlankLevel(3, 2);
    Put(level, -1, 0, ShapeTypeEnum::Straight, 1, LinkTypeEnum::In);
    Put(level, 0, 0, ShapeTypeEnum::Tee, 0);      // fed from -x, passes water to +z and +x
    Put(level, 1, 0, ShapeTypeEnum::Straight, 1); // spills into the empty cell beyond
    Put(level, 0, 1, ShapeTypeEnum::Corner, 1);   // fed from -z, spills at +x
    ASSERT_TRUE(scene.Load(level));
    scene.StartWater();
    ASSERT_TRUE(scene.Settle());
    const LevelAsset solution = scene.board->SaveLevelSolutionToLevelAsset();
    EXPECT_EQ(solution.LevelGrid[EntryAt(level, 0, 0)].ShapeType, ShapeTypeEnum::Tee);
    EXPECT_EQ(solution.LevelGrid[EntryAt(level, 1, 0)].ShapeType, ShapeTypeEnum::Empty);
    EXPECT_EQ(solution.LevelGrid[EntryAt(level, 0, 1)].ShapeType, ShapeTypeEnum::Empty);
}

} // namespace
