// Taking turns back through the network, and the network's rebuild at a restart.

#include "game/board/BoardKit.h"

#include "engine/core/GameObject.h"
#include "game/board/BoardManager.h"
#include "game/board/Shape.h"
#include "game/rules/GameManager.h"
#include "game/rules/GameModeManager.h"
#include "game/water/ConnectionManager.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace {

using rivulet::game::ShapeTypeEnum;
using rivulet::testing::BlankLevel;
using rivulet::testing::BoardScene;
using rivulet::testing::EntryAt;
using rivulet::testing::Put;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Three corners in a row as entries 4, 7 and 10, the numbers that appear in the turn log. The
// rules are attached before the level loads, so undoCounter can show whether an undo really went
// through.
struct UndoScene : BoardScene {
    UndoScene() {
        rules = session->gameObject->AddComponent<rivulet::game::GameModeManager>();
        session->_gameModeManager = rules;
        auto level = BlankLevel(3, 1);
        for (int x = 0; x < 3; ++x)
            Put(level, x, 0, ShapeTypeEnum::Corner);
        first = EntryAt(level, 0, 0);
        second = EntryAt(level, 1, 0);
        third = EntryAt(level, 2, 0);
        Load(level);
        RecordTurns();
        AllowTurns();
    }
    void TurnAndWait(int entry) {
        PieceAt(entry)->StartRotating();
        test.RunUntil([&] { return !PieceAt(entry)->rotating; }, 600);
    }
    // The 30 steps must outlast the turn back, because the network refuses an undo while the
    // newest recorded piece is still turning.
    void UndoAndWait() {
        network->Undo();
        test.Step(30);
    }
    // Folds the heading into -180 to 180, so that a piece resting at 359.9999 reads as -0.0001 and
    // still passes a near-zero check; 270 reads as -90.
    float Angle(int entry) const {
        const float y = PieceAt(entry)->transform->LocalEulerAngles().y;
        return y > 180.0f ? y - 360.0f : y;
    }

    rivulet::game::GameModeManager* rules = nullptr;
    int first = 0, second = 0, third = 0;
};

TEST(NetworkUndo, WithNoRecordedTurnNothingHappens) {
    UndoScene scene;
    scene.network->Undo();
    scene.test.Step(30);
    EXPECT_THAT(scene.turnLog, IsEmpty());
    EXPECT_EQ(scene.rules->undoCounter, 0) << "the rules are not told";
}

// Three records and two undos leave one record, the first piece's. If an undo recorded its own
// turn, the second one would take back the first instead of reaching entry 7.
TEST(NetworkUndo, UndosWalkBackNewestFirstAndAreNotRecordedThemselves) {
    UndoScene scene;
    scene.TurnAndWait(scene.first);
    scene.TurnAndWait(scene.second);
    scene.TurnAndWait(scene.third);
    ASSERT_EQ(scene.network->rotatedShapes().size(), 3u);

    scene.UndoAndWait();
    scene.UndoAndWait();
    EXPECT_NEAR(scene.Angle(scene.third), 0.0f, 1e-3f);
    EXPECT_NEAR(scene.Angle(scene.second), 0.0f, 1e-3f);
    EXPECT_NEAR(scene.Angle(scene.first), 90.0f, 1e-3f);
    ASSERT_EQ(scene.network->rotatedShapes().size(), 1u);
    EXPECT_EQ(scene.network->rotatedShapes()[0].get(), scene.PieceAt(scene.first));
    EXPECT_EQ(scene.rules->undoCounter, 2);
    EXPECT_THAT(scene.turnLog,
                ElementsAre("start 4", "finish 4 normal", "start 7", "finish 7 normal", "start 10",
                            "finish 10 normal", "start 10", "finish 10 undo", "start 7", "finish 7 undo"));
}

// An undo that finds its piece in motion is refused outright: the record stays for a later try and
// the rules count nothing.
TEST(NetworkUndo, APieceStillTurningKeepsItsRecord) {
    UndoScene scene;
    scene.TurnAndWait(scene.first);
    scene.PieceAt(scene.first)->StartRotating(); // turning again, not yet recorded
    scene.network->Undo();
    EXPECT_EQ(scene.network->rotatedShapes().size(), 1u);
    EXPECT_EQ(scene.rules->undoCounter, 0);
}

TEST(NetworkUndo, ARestartForgetsEveryTurn) {
    UndoScene scene;
    scene.TurnAndWait(scene.first);
    scene.TurnAndWait(scene.second);
    // One undo leaves a record in both lists, the first piece to undo and the second to redo, so
    // the restart has something to forget in each.
    scene.UndoAndWait();
    scene.board->Restart();
    scene.session->RestartEvent.Raise();
    EXPECT_THAT(scene.network->rotatedShapes(), IsEmpty());
    EXPECT_THAT(scene.network->undoneShapes(), IsEmpty()) << "nothing to make again either";
    scene.network->Undo();
    scene.network->Redo();
    scene.test.Step(30);
    EXPECT_EQ(scene.rules->undoCounter, 1) << "only the undo before the restart";
    // Had the first piece's record outlived the restart, the undo above would have turned it away
    // from 0.
    EXPECT_NEAR(scene.Angle(scene.first), 0.0f, 1e-3f);
    EXPECT_NEAR(scene.Angle(scene.second), 0.0f, 1e-3f);

    // The rebuilt network still hears every piece, once.
    scene.TurnAndWait(scene.third);
    // A network that had subscribed twice in the rebuild would record this one turn twice.
    EXPECT_EQ(scene.network->rotatedShapes().size(), 1u);
}

} // namespace
