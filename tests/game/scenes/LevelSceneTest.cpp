// The level scene opened on its own: the chosen level is built and framed, the water starts
// and spills, taps turn pieces through the real input path; and the level argument and
// record checks that come before any scene is loaded.

#include "game/scenes/LevelScene.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/input/InputSystem.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "game/board/BoardManager.h"
#include "game/board/ModuleConnector.h"
#include "game/board/Shape.h"
#include "game/core/LevelAsset.h"
#include "game/rules/GameManager.h"
#include "game/scenes/GameScenes.h"
#include "game/scenes/LevelStandIn.h"
#include "game/water/ConnectionManager.h"
#include "game/water_view/WaterMeshAnim.h"
#include "game/water_view/Waterfall.h"
#include "support/TestWorld.h"

#include <gtest/gtest.h>

namespace {

using namespace rivulet;

TEST(LevelArgument, ReadsChapterAndLevelAsRecordNamesSpellThem) {
    // The spelling must match exactly, because the two numbers go into a record name such as
    // Level_0_99. Strings that a lenient number reader would take, such as "02_1" or " 0_2",
    // therefore give no level at all.
    EXPECT_EQ(game::ParseLevelArgument("0_2"), (std::pair{0, 2}));
    EXPECT_EQ(game::ParseLevelArgument("12_40"), (std::pair{12, 40}));
    for (const char* bad :
         {"", "0", "0_", "_2", "02_1", "0_01", "-1_2", "0_2_3", "a_b", "0_2x", " 0_2", "0__2"})
        EXPECT_FALSE(game::ParseLevelArgument(bad)) << '"' << bad << '"';
}

TEST(OpenLevel, AMissingRecordIsAnErrorAndTheEarlierChoiceStands) {
    // The choice is static and outlives a test, so it is emptied first; the level found below can
    // then only come from this OpenLevel call.
    game::LevelStandIn::ClearChoice();
    ASSERT_TRUE(game::OpenLevel(0, 2));
    ASSERT_NE(game::LevelStandIn::ChosenLevel(), nullptr);
    EXPECT_EQ(game::LevelStandIn::ChosenLevel()->id.LevelNum, 2);

    const engine::Result<bool> missing = game::OpenLevel(0, 99);
    ASSERT_FALSE(missing);
    EXPECT_NE(missing.error().message.find("Level_0_99"), std::string::npos);
    EXPECT_EQ(game::LevelStandIn::ChosenLevel()->id.LevelNum, 2);
}

// The level has to be chosen before the scene loads, since the scene builds whatever LevelStandIn
// holds. The board and network pointers are borrowed from the scene and are good only while the
// test world lives.
class OpenedLevel : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(game::OpenLevel(0, 2));
        game::LevelScene::Register(test.world.scenes);
        ASSERT_NE(test.LoadScene(game::LevelScene::kName), nullptr);
        test.Step(2);
        board = game::BoardManager::Instance();
        network = game::ConnectionManager::Instance();
        ASSERT_NE(board, nullptr);
        ASSERT_NE(network, nullptr);
    }
    // Runs even when an assertion in SetUp fails, so a later test never inherits this level.
    void TearDown() override { game::LevelStandIn::ClearChoice(); }

    rivulet::testing::TestWorld test;
    game::BoardManager* board = nullptr;
    game::ConnectionManager* network = nullptr;
};

TEST_F(OpenedLevel, BuildsTheChosenBoardFramesItAndStartsTheWater) {
    const game::LevelAsset& level = *game::LevelStandIn::ChosenLevel();
    EXPECT_EQ(board->boardCellList.size(), level.LevelGrid.size());
    EXPECT_EQ(board->columns, level.Cols);

    engine::Camera* camera = engine::Camera::Main();
    ASSERT_NE(camera, nullptr);
    const glm::vec2 screen(engine::Screen::Size());
    for (const auto& cell : board->boardCellList) {
        // The z component is the depth in front of the camera. It is checked as well because a
        // point behind the camera can still project to x and y inside the screen. Only cell
        // centres are tested, not their edges.
        const glm::vec3 at = camera->WorldToScreenPoint(cell->transform.Position());
        EXPECT_GT(at.z, 0.0f);
        EXPECT_TRUE(at.x > 0.0f && at.y > 0.0f && at.x < screen.x && at.y < screen.y)
            << cell->Name() << " is off the screen";
    }

    ASSERT_NE(network->zeroConnector.get(), nullptr) << "the stand-in started the water";
    EXPECT_TRUE(game::GameManager::Instance()->gameRunning()) << "and allowed turns";
    test.StepSeconds(3.0f);
    EXPECT_GT(network->zeroConnector->GetWaterLevel(), 0.9f) << "the source piece fills";
    int attached = 0;
    // Counts only waterfalls whose direct parent carries a ModuleConnector; one without a parent
    // is passed over before its parent is read.
    for (const game::Waterfall* waterfall : test.world.FindObjectsOfType<game::Waterfall>())
        if (waterfall->transform->Parent() &&
            waterfall->transform->Parent()->gameObject->GetComponent<game::ModuleConnector>())
            ++attached;
    EXPECT_GT(attached, 0) << "level 0_2 spills where its scrambled pieces do not meet";
}

TEST_F(OpenedLevel, ATapOnAPieceTurnsItAQuarterTurn) {
    engine::InputSystem input(test.world);
    game::Shape* piece = nullptr;
    // The loop has no break; the test on piece keeps the first straight piece in list order.
    for (const auto& cell : board->boardCellList)
        if (auto* shape = cell->GetComponentInChildren<game::Shape>();
            shape && shape->ShapeType == game::ShapeTypeEnum::Straight && !piece)
            piece = shape;
    ASSERT_NE(piece, nullptr);
    const float before = piece->transform->LocalEulerAngles().y;
    const glm::vec3 at = engine::Camera::Main()->WorldToScreenPoint(piece->transform->Position());
    input.MouseMoved({at.x, at.y});
    input.MouseButton(true, {at.x, at.y});
    // The frame between press and release lets the game see the button held before it goes up.
    test.Step();
    input.MouseButton(false, {at.x, at.y});
    test.StepSeconds(0.5f);
    // Adding 360 before fmod keeps the difference positive when the angle wraps: from 270 to 0
    // gives 0 - 270 + 360 = 90, and from 0 to 90 gives 450, which also leaves 90. A turn the other
    // way would leave 270 and fail.
    EXPECT_NEAR(std::fmod(piece->transform->LocalEulerAngles().y - before + 360.0f, 360.0f), 90.0f, 0.01f);
}

} // namespace
