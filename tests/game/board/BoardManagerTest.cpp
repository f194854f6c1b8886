// Building a board from a level record: where the cells stand, their order and names, the
// source and outlet ends, loading again, restarting, and records that are refused.

#include "game/board/BoardKit.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "game/board/BoardManager.h"
#include "game/board/ModuleConnector.h"
#include "game/board/Shape.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace {

using rivulet::engine::GameObject;
using rivulet::engine::LogCapture;
using rivulet::engine::Ref;
using rivulet::game::LinkTypeEnum;
using rivulet::game::ModuleConnector;
using rivulet::game::ModuleConnectorType;
using rivulet::game::ShapeTypeEnum;
using rivulet::testing::BlankLevel;
using rivulet::testing::BoardScene;
using rivulet::testing::Put;

// Gives -1 for a position the record lacks, which makes CellObject throw instead of returning some
// other cell.
int IndexOf(const rivulet::game::LevelAsset& level, int x, int z) {
    for (std::size_t i = 0; i < level.LevelGrid.size(); ++i)
        if (level.LevelGrid[i].Column() == x && level.LevelGrid[i].Row() == z) return static_cast<int>(i);
    return -1;
}

void ExpectNear(glm::vec3 actual, glm::vec3 expected, const std::string& what) {
    EXPECT_NEAR(actual.x, expected.x, 1e-5f) << what;
    EXPECT_NEAR(actual.y, expected.y, 1e-5f) << what;
    EXPECT_NEAR(actual.z, expected.z, 1e-5f) << what;
}

TEST(BoardConstruction, CellsStandAtTheirRecordPositionLessTheAlignment) {
    struct Case {
        int cols, rows, x, z;
        glm::vec3 world;
    };
    // The expected places follow record position minus (cols / 2 - 0.75, 0, rows / 2 - 0.75). For
    // 5 by 4 that offset is (1.75, 0, 1.25), so (5, 4) lands on (3.25, 0, 2.75). The cases take an
    // inner corner and corners of the ring, for odd and even sizes.
    const Case cases[] = {
        {5, 4, 0, 0, {-1.75f, 0.0f, -1.25f}}, {5, 4, -1, -1, {-2.75f, 0.0f, -2.25f}},
        {5, 4, 5, 4, {3.25f, 0.0f, 2.75f}},   {8, 6, 0, 0, {-3.25f, 0.0f, -2.25f}},
        {8, 6, 8, 6, {4.75f, 0.0f, 3.75f}},
    };
    for (const Case& c : cases) {
        BoardScene scene;
        auto level = BlankLevel(c.cols, c.rows);
        ASSERT_TRUE(scene.Load(level));
        const std::string what = std::to_string(c.cols) + "x" + std::to_string(c.rows) + " at (" +
                                 std::to_string(c.x) + ", " + std::to_string(c.z) + ")";
        ExpectNear(scene.CellObject(IndexOf(level, c.x, c.z))->transform.Position(), c.world, what);
    }
    // Nothing is loaded here, so the offset comes from the sizes a new board manager starts with.
    BoardScene defaults(1.0f / 60.0f, false);
    ExpectNear(defaults.board->alignmentIncVector(), {3.25f, 0.0f, 2.25f}, "8 x 6 before any load");
}

TEST(BoardConstruction, CellsFollowTheRecordOrderAndInnerCellsAreNumbered) {
    BoardScene scene;
    auto level = BlankLevel(8, 6);
    Put(level, 0, 3, ShapeTypeEnum::Corner, 1); // entry 12, column by column
    ASSERT_EQ(IndexOf(level, 0, 3), 12);
    ASSERT_TRUE(scene.Load(level));

    const auto* holder = scene.board->boardHolder();
    ASSERT_NE(holder, nullptr);
    EXPECT_EQ(holder->Position(), glm::vec3(0.0f));
    ASSERT_EQ(holder->ChildCount(), static_cast<int>(level.LevelGrid.size()));
    ASSERT_EQ(scene.board->boardCellList.size(), level.LevelGrid.size());
    // The holder's children and boardCellList must run in step, since either may be used to reach
    // the cell of an entry.
    for (int i = 0; i < holder->ChildCount(); ++i)
        EXPECT_EQ(holder->GetChild(i)->gameObject, scene.CellObject(i)) << "entry " << i;

    // The number is the record index, not a count of inner cells: (0, 3) is only the fourth inner
    // cell, but ring entries use up numbers too.
    EXPECT_EQ(scene.CellObject(12)->Name(), "Cell12");
    EXPECT_EQ(scene.CellObject(0)->Name(), "Border");
    EXPECT_EQ(scene.board->columns, 8);
    EXPECT_EQ(scene.board->rows, 6);
    // The piece turns with its cell and starts unturned relative to it.
    EXPECT_NEAR(scene.PieceAt(12)->transform->EulerAngles().y, 90.0f, 1e-3f);
    EXPECT_NEAR(scene.PieceAt(12)->transform->LocalEulerAngles().y, 0.0f, 1e-3f);
}

// In each of these cases the marked end is the one farther from the holder at the origin. The
// source stands at x = -2.25, which puts its inner end at -1.75 and its outer end at -2.75.
TEST(BoardConstruction, TheOuterEndsOfSourceAndOutletsAreMarked) {
    BoardScene scene;
    auto level = BlankLevel(4, 3);
    Put(level, -1, 1, ShapeTypeEnum::Straight, 1, LinkTypeEnum::In); // inner end faces +x
    Put(level, 4, 2, ShapeTypeEnum::Straight, 3, LinkTypeEnum::Out); // inner end faces -x
    Put(level, 1, 3, ShapeTypeEnum::Straight, 2, LinkTypeEnum::Out); // inner end faces -z
    ASSERT_TRUE(scene.Load(level));

    const auto source = scene.ExitsAt(IndexOf(level, -1, 1));
    ASSERT_EQ(source.size(), 2u);
    EXPECT_FALSE(source[0]->IsStarter) << "the inner end";
    EXPECT_TRUE(source[1]->IsStarter) << "the outer end";
    for (const int outlet : {IndexOf(level, 4, 2), IndexOf(level, 1, 3)}) {
        const auto ends = scene.ExitsAt(outlet);
        ASSERT_EQ(ends.size(), 2u);
        EXPECT_FALSE(ends[0]->IsFinal);
        EXPECT_TRUE(ends[1]->IsFinal);
        // The two marks belong to different roles, so an outlet's outer end must not pass for a
        // place where water enters.
        EXPECT_FALSE(ends[1]->IsStarter);
    }
}

// The exits sit 0.2 above and below the centre, so distance cannot decide between them. The test
// pins the outcome of the tie: the first exit would have to be strictly farther to be marked.
TEST(BoardConstruction, ASourceWhoseEndsAreEquallyFarMarksItsSecondExit) {
    BoardScene scene;
    // Both ends straight above and below the cell's centre: the same distance from the holder.
    scene.board->borderCellTemplate = rivulet::testing::BorderCellTemplate(
        {rivulet::testing::DryPiece({"Tied source",
                                     ShapeTypeEnum::Straight,
                                     {ModuleConnectorType::R0, ModuleConnectorType::R180},
                                     true,
                                     {{0.0f, 0.2f, 0.0f}, {0.0f, -0.2f, 0.0f}}})});
    auto level = BlankLevel(3, 3);
    Put(level, -1, 1, ShapeTypeEnum::Straight, 1, LinkTypeEnum::In);
    ASSERT_TRUE(scene.Load(level));
    const auto ends = scene.ExitsAt(IndexOf(level, -1, 1));
    ASSERT_EQ(ends.size(), 2u);
    EXPECT_FALSE(ends[0]->IsStarter);
    EXPECT_TRUE(ends[1]->IsStarter);
}

TEST(BoardConstruction, ASecondLoadReplacesEveryCell) {
    BoardScene scene;
    auto first = BlankLevel(5, 4);
    Put(first, 2, 2, ShapeTypeEnum::Tee);
    ASSERT_TRUE(scene.Load(first));
    // Copies the references, because the board's own list is replaced by the next load and could
    // no longer show what became of the old cells.
    std::vector<Ref<GameObject>> oldCells = scene.board->boardCellList;

    auto second = BlankLevel(2, 2, 0, 1);
    Put(second, 0, 0, ShapeTypeEnum::Straight);
    int finished = 0;
    // Subscribed after the first load, so the count covers the second one alone.
    scene.board->BoardLoadingFinishedEvent.Subscribe([&] { ++finished; });
    ASSERT_TRUE(scene.Load(second));

    EXPECT_EQ(finished, 1);
    EXPECT_EQ(scene.board->levelId.LevelNum, 1);
    ASSERT_EQ(scene.board->boardCellList.size(), second.LevelGrid.size());
    // Load has already stepped a frame, by which time a reference to a destroyed cell tests false.
    for (const Ref<GameObject>& old : oldCells)
        EXPECT_FALSE(old) << "an old cell survived the frame";
    const auto* holder = scene.board->boardHolder();
    // The holder must have lost the 42 cells of the first level and hold just the 16 of the
    // second, ring included.
    ASSERT_EQ(holder->ChildCount(), static_cast<int>(second.LevelGrid.size()));
    for (int i = 0; i < holder->ChildCount(); ++i)
        EXPECT_EQ(holder->GetChild(i)->gameObject, scene.CellObject(i));
}

TEST(BoardConstruction, RestartTurnsEveryPieceBackAndAnnouncesItOnce) {
    BoardScene scene;
    auto level = BlankLevel(3, 2);
    Put(level, 0, 0, ShapeTypeEnum::Corner, 1);
    Put(level, 1, 0, ShapeTypeEnum::Straight, 0);
    Put(level, 2, 1, ShapeTypeEnum::Tee, 3);
    ASSERT_TRUE(scene.Load(level));
    // Turning is allowed before StartRotating is called on the pieces, as a player's turns would
    // need it.
    scene.AllowTurns();
    const int pieces[] = {IndexOf(level, 0, 0), IndexOf(level, 1, 0), IndexOf(level, 2, 1)};
    for (const int piece : pieces)
        scene.PieceAt(piece)->StartRotating();
    // Thirty frames of a sixtieth of a second make half a second, enough for a quarter turn to
    // finish. The assertions below confirm it, so that Restart has something to undo.
    scene.test.Step(30);
    for (const int piece : pieces)
        ASSERT_NEAR(scene.PieceAt(piece)->transform->LocalEulerAngles().y, 90.0f, 1e-3f) << "entry " << piece;

    int restarts = 0;
    scene.board->RestartEvent.Subscribe([&] { ++restarts; });
    // No frame is stepped after this call, so the pieces have to be back at once and not by way of
    // a turn.
    scene.board->Restart();
    EXPECT_EQ(restarts, 1);
    for (const int piece : pieces) {
        EXPECT_NEAR(scene.PieceAt(piece)->transform->LocalEulerAngles().y, 0.0f, 1e-3f) << "entry " << piece;
        // A piece's turns are kept in its local angle and the record's rotation in the cell. The
        // corner stood at 90 + 90 = 180 and returns to 90, not to 0.
        EXPECT_NEAR(scene.CellObject(piece)->transform.EulerAngles().y, level.LevelGrid[piece].Rotation.y,
                    1e-3f)
            << "the cell keeps its record orientation";
    }
}

// Each case first loads a good board, then spoils a second record and loads that. Refusal must
// leave no trace but one error line, so the level id, the cells and the holder are compared with
// the state before.
TEST(BoardConstruction, RefusedRecordsLeaveTheBoardAsItWas) {
    struct Case {
        std::string what;
        std::function<void(BoardScene&, rivulet::game::LevelAsset&)> spoil;
        std::string expected;
    };
    const Case cases[] = {
        {"a source piece with one end",
         [](BoardScene& scene, rivulet::game::LevelAsset& level) {
             // The template is swapped after the good board was built, so only the refused load
             // meets the one-ended piece. Position (-1, 0) is entry 1 in a 2 by 2 level, the index
             // the message names.
             scene.board->borderCellTemplate =
                 rivulet::testing::BorderCellTemplate({rivulet::testing::DryPiece(
                     {"One-ended source", ShapeTypeEnum::Straight, {ModuleConnectorType::R0}, true})});
             Put(level, -1, 0, ShapeTypeEnum::Straight, 1, LinkTypeEnum::In);
         },
         "LevelGrid[1] is a source (In) cell but its piece has 1 exit(s)"},
        {"an outlet without a piece",
         [](BoardScene&, rivulet::game::LevelAsset& level) {
             Put(level, 2, 0, ShapeTypeEnum::Empty, 3, LinkTypeEnum::Out);
         },
         "is an outlet (Out) cell but holds no piece"},
        {"a cell off the board",
         [](BoardScene&, rivulet::game::LevelAsset& level) {
             // Entry 3 was the ring cell (-1, 2). Columns of this level run from -1 to 2, so x = 7
             // lies outside even the ring.
             level.LevelGrid[3].Position = {7.0f, 0.0f, 0.0f};
         },
         "LevelGrid[3].Position"},
    };
    for (const Case& c : cases) {
        BoardScene scene;
        auto good = BlankLevel(2, 2);
        Put(good, 0, 0, ShapeTypeEnum::Corner);
        ASSERT_TRUE(scene.Load(good));
        const std::vector<Ref<GameObject>> before = scene.board->boardCellList;

        // Level number 7 differs from the good board's 0, so the log line and the board's id show
        // which record each refers to.
        auto bad = BlankLevel(2, 2, 0, 7);
        c.spoil(scene, bad);
        // Capturing starts after the good load, so the single line expected below belongs to the
        // refused record.
        LogCapture log;
        EXPECT_FALSE(scene.Load(bad)) << c.what;
        ASSERT_EQ(log.Lines().size(), 1u) << c.what;
        EXPECT_EQ(log.Lines()[0].level, rivulet::engine::LogLevel::Error);
        EXPECT_THAT(log.Lines()[0].text, ::testing::HasSubstr("Level_0_7")) << c.what;
        EXPECT_THAT(log.Lines()[0].text, ::testing::HasSubstr(c.expected)) << c.what;

        EXPECT_EQ(scene.board->levelId.LevelNum, 0) << c.what;
        ASSERT_EQ(scene.board->boardCellList.size(), before.size()) << c.what;
        // These references have been through the frame that Load steps, so a cell marked for
        // destruction would show up here as false.
        for (std::size_t i = 0; i < before.size(); ++i)
            EXPECT_TRUE(before[i]) << c.what << ": cell " << i;
        // Catches cells of the refused record left under the holder, which the check of
        // boardCellList would miss.
        EXPECT_EQ(scene.board->boardHolder()->ChildCount(), static_cast<int>(before.size())) << c.what;
    }
}

} // namespace
