// The design room driven headless as a designer would: a fresh 6 x 5 board, a channel painted
// from a source to an outlet, the water let in, the solution saved, the cells turned at
// random and the level saved (asking before it replaces one), and the saved level played in
// the level scene. Also the content folder's refusals.

#include "support/TestWorld.h"

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Resources.h"
#include "engine/render/Camera.h"
#include "engine/ui/ToolPanels.h"
#include "game/board/AbstractCell.h"
#include "game/board/BoardManager.h"
#include "game/board/Shape.h"
#include "game/core/LevelBoard.h"
#include "game/design/DesignRoom.h"
#include "game/design/LevelFolder.h"
#include "game/lookups/Lookups.h"
#include "game/progress/Tags.h"
#include "game/rules/GameManager.h"
#include "game/scenes/GameScenes.h"
#include "game/scenes/LevelScene.h"
#include "game/scenes/LevelStandIn.h"
#include "game/water/ConnectionManager.h"

#include <gtest/gtest.h>

#include <fstream>
#include <unistd.h>

namespace {

using namespace rivulet;
using game::DesignRoom;
using game::LinkTypeEnum;
using game::ShapeTypeEnum;

engine::GameObject* CellAtGrid(const game::BoardManager& board, int x, int z) {
    for (const auto& cell : board.boardCellList) {
        const glm::vec3 at = glm::round(cell->transform.LocalPosition() + board.alignmentIncVector());
        if (static_cast<int>(at.x) == x && static_cast<int>(at.z) == z) return cell.get();
    }
    return nullptr;
}

std::string ReadAll(const std::filesystem::path& path) {
    std::ifstream file(path);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

TEST(DesignRoom, MakesALevelThatTheLevelSceneLoadsAndPlays) {
    // Outlives the room's world, whose data folder goes with it.
    const std::filesystem::path content =
        std::filesystem::temp_directory_path() / ("rivulet-design-room-" + std::to_string(::getpid()));
    std::filesystem::remove_all(content);
    std::filesystem::create_directories(content);
    // The level scene reads its tuning from the same folder as the level.
    std::filesystem::copy_file(engine::Resources::Root() / "Style.json", content / "Style.json");
    {
        rivulet::testing::TestWorld test;
        game::RegisterGameScenes(test.world);
        ASSERT_NE(test.LoadScene(std::string(game::Tags::SCENE_GENERATION_ROOM)), nullptr);
        test.Step(2);
        DesignRoom* room = DesignRoom::Instance();
        ASSERT_NE(room, nullptr);
        game::BoardManager& board = *room->board;
        EXPECT_TRUE(game::Session()->IsGenerationRoom());
        EXPECT_EQ(engine::ToolPanels::Count(), 1) << "the panel is there for a window to draw";

        // 1. A fresh 6 x 5 board.
        room->columns = 6;
        room->rows = 5;
        room->Generate();
        ASSERT_EQ(board.boardCellList.size(), 8u * 7u);

        // 2. The brush: a source on the left of row 2, straights across, an outlet on the right.
        room->SetTool(DesignRoom::Tool::Paint);
        room->brush = ShapeTypeEnum::Straight;
        room->borderRole = LinkTypeEnum::In;
        engine::GameObject* sourceCell = CellAtGrid(board, -1, 2);
        const glm::vec2 pixel(engine::Camera::Main()->WorldToScreenPoint(sourceCell->transform.Position()));
        EXPECT_EQ(room->CellAt(pixel), sourceCell) << "a click finds the cell under it";
        ASSERT_TRUE(room->Paint(*sourceCell));
        EXPECT_FALSE(room->Paint(*CellAtGrid(board, -1, -1))) << "a corner holds no source";
        for (int x = 0; x < 6; ++x) {
            ASSERT_TRUE(room->Paint(*CellAtGrid(board, x, 2)));
            CellAtGrid(board, x, 2)->transform.SetLocalEulerAngles({0.0f, 90.0f, 0.0f});
        }
        room->borderRole = LinkTypeEnum::Out;
        ASSERT_TRUE(room->Paint(*CellAtGrid(board, 6, 2)));
        room->brush = ShapeTypeEnum::Corner;
        ASSERT_TRUE(room->Paint(*CellAtGrid(board, 2, 4))); // a spare piece off the channel

        // 3. The water runs to the outlet; the solution is saved.
        room->RunWater();
        room->id = {7, 3};
        room->folder = content;
        EXPECT_EQ(room->SaveSolution().status, DesignRoom::SaveStatus::Refused)
            << "not before the water has run: " << room->status;
        test.RunUntil([&] { return room->SaveSolution().status == DesignRoom::SaveStatus::Saved; }, 900);
        ASSERT_TRUE(game::LevelFolder(content).HasSolution({7, 3})) << room->status;

        // 4. Cells turned at random, the mode chosen, the level saved; saving again asks first.
        engine::Random::Shared().Seed(11);
        room->Randomize();
        room->features = {game::GameModesEnum::LimitedSteps, 12, 0};
        ASSERT_EQ(room->SaveLevel().status, DesignRoom::SaveStatus::Saved) << room->status;
        const std::string first = ReadAll(game::LevelFolder(content).LevelPath({7, 3}));
        room->Randomize();
        EXPECT_EQ(room->SaveLevel().status, DesignRoom::SaveStatus::NeedsConfirmation);
        EXPECT_EQ(ReadAll(game::LevelFolder(content).LevelPath({7, 3})), first) << "nothing replaced unasked";
        EXPECT_EQ(room->SaveLevel(true).status, DesignRoom::SaveStatus::Saved);
        EXPECT_EQ(room->SaveSolution().status, DesignRoom::SaveStatus::Refused)
            << "a board turned at random spills: no solution from it";
    }

    // 5. The saved records read back and fit each other.
    engine::Resources::SetRoot(content);
    auto level = engine::Resources::LoadRecord<game::LevelAsset>("Level_7_3");
    auto answer = engine::Resources::LoadRecord<game::LevelAsset>("LevelSolutions/Level_7_3");
    ASSERT_TRUE(level && level.value() && answer && answer.value());
    EXPECT_EQ(game::FindSolutionMismatch(*level.value(), *answer.value()), std::nullopt);
    EXPECT_EQ(level.value()->LevelFeatures.GameMode, game::GameModesEnum::LimitedSteps);

    // 6. The level scene builds it, and its hint leads to a win.
    {
        rivulet::testing::TestWorld test;
        ASSERT_TRUE(game::OpenLevel(7, 3));
        game::LevelScene::Register(test.world.scenes);
        ASSERT_NE(test.LoadScene(game::LevelScene::kName), nullptr);
        test.Step(2);
        game::BoardManager* board = game::BoardManager::Instance();
        ASSERT_NE(board, nullptr);
        EXPECT_EQ(board->boardCellList.size(), 56u);
        bool won = false;
        game::Session()->GameWinEvent.Subscribe([&won] { won = true; });
        for (int taps = 0; taps < 40 && !won; ++taps) {
            engine::Transform* next = board->GetNextSectionForHint();
            if (!next) break;
            auto* shape =
                dynamic_cast<game::Shape*>(next->gameObject->GetComponent<game::AbstractCell>()->Piece());
            ASSERT_NE(shape, nullptr);
            shape->OnClick();
            test.RunUntil([shape] { return !shape->rotating; }, 120);
        }
        test.RunUntil([&won] { return won; }, 900);
        EXPECT_TRUE(won) << "following the hint wins the saved level";
        game::LevelStandIn::ClearChoice();
    }
    engine::Resources::SetRoot({});
    if (!::testing::Test::HasFailure()) std::filesystem::remove_all(content);
}

TEST(LevelFolder, WritesOnlyInsideAFolderThatIsThere) {
    rivulet::testing::TestWorld test;
    const std::filesystem::path content = test.DataFolder() / "content";
    game::LevelAsset level;
    level.id = {0, 2};
    EXPECT_FALSE(game::LevelFolder(content).WriteLevel(level)) << "the folder must exist";
    EXPECT_FALSE(game::LevelFolder({}).WriteLevel(level));

    std::filesystem::create_directories(content);
    const std::filesystem::path elsewhere = test.DataFolder() / "elsewhere";
    std::filesystem::create_directories(elsewhere);
    std::filesystem::create_directory_symlink(elsewhere, content / "LevelSolutions");
    const auto refused = game::LevelFolder(content).WriteSolution(level);
    ASSERT_FALSE(refused);
    EXPECT_NE(refused.error().message.find("link"), std::string::npos);
    EXPECT_TRUE(std::filesystem::is_empty(elsewhere));

    level.id = {-1, 2};
    EXPECT_FALSE(game::LevelFolder(content).WriteLevel(level));
    EXPECT_EQ(game::LevelFolder(content).LevelPath({3, 4}), content / "Level_3_4.json");
}

} // namespace
