// The hint on a built board: the first cell, in board order, whose piece does not show the
// open sides its stored solution gives it.

#include "game/board/BoardKit.h"

#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "game/board/BoardManager.h"
#include "game/board/Shape.h"
#include "game/core/RecordNames.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>

namespace {

using rivulet::game::LevelAsset;
using rivulet::game::LinkTypeEnum;
using rivulet::game::ShapeTypeEnum;
using rivulet::testing::BlankLevel;
using rivulet::testing::EntryAt;
using rivulet::testing::Put;

// A level with a straight, a corner and a tee, and its solution written into a resources
// folder of the test's own.
class BoardHint : public ::testing::Test {
protected:
    void SetUp() override {
        level = BlankLevel(3, 1, 0, 4);
        Put(level, -1, 0, ShapeTypeEnum::Straight, 1, LinkTypeEnum::In);
        Put(level, 0, 0, ShapeTypeEnum::Straight, 1);
        Put(level, 1, 0, ShapeTypeEnum::Corner, 0);
        Put(level, 2, 0, ShapeTypeEnum::Tee, 2);
        Put(level, 3, 0, ShapeTypeEnum::Straight, 3, LinkTypeEnum::Out);
        solution = level;
        // The stored solution has no border pieces, although the built board has a source and an
        // outlet there, so the search has to cope with Empty ring entries.
        for (auto& entry : solution.LevelGrid)
            if (level.IsBorderCell(entry)) entry.ShapeType = ShapeTypeEnum::Empty;
        solution.LevelGrid[Entry(0)].Rotation.y = 270.0f; // the straight, half a turn from 90
        solution.LevelGrid[Entry(1)].Rotation.y = 180.0f; // the corner, two taps away
        solution.LevelGrid[Entry(2)].Rotation.y = 180.0f; // the tee, in place
        resources = scene.test.DataFolder() / "resources";
        ASSERT_TRUE(scene.Load(level));
        rivulet::engine::Resources::SetRoot(resources);
    }
    void TearDown() override { rivulet::engine::Resources::SetRoot({}); }

    // With one row, each column has three entries, so x = 0, 1 and 2 give entries 4, 7 and 10. An
    // x outside the level would turn the -1 of EntryAt into a huge index.
    std::size_t Entry(int x) const { return static_cast<std::size_t>(EntryAt(level, x, 0)); }
    void WriteSolution(const LevelAsset& record) {
        const auto file = resources / (rivulet::game::LevelSolutionName(0, 4) + ".json");
        std::filesystem::create_directories(file.parent_path());
        // The stream is a temporary that closes at the end of this statement, so the file is
        // complete before the board reads it.
        std::ofstream(file) << record.ToJson().dump(2);
    }
    // Sets the angle at once, without a turn or a frame. The angle is relative to the cell, which
    // already carries the record's rotation.
    void TurnPiece(int x, float degrees) {
        scene.PieceAt(static_cast<int>(Entry(x)))->transform->SetLocalEulerAngles({0.0f, degrees, 0.0f});
    }
    rivulet::engine::Transform* CellTransform(int x) {
        return &scene.CellObject(static_cast<int>(Entry(x)))->transform;
    }

    rivulet::testing::BoardScene scene{1.0f / 60.0f, false};
    LevelAsset level;
    LevelAsset solution;
    std::filesystem::path resources;
};

TEST_F(BoardHint, NamesTheFirstPieceOffItsSolutionAndPassesSymmetricOnes) {
    WriteSolution(solution);
    EXPECT_EQ(scene.board->GetNextSectionForHint(), CellTransform(1))
        << "the straight carries the water already";

    TurnPiece(1, 90.0f);
    EXPECT_EQ(scene.board->GetNextSectionForHint(), CellTransform(1)) << "one more tap to go";
    // 224 degrees is still nearer to 180 than to 270, so the corner opens the sides its solution
    // asks for.
    TurnPiece(1, 180.0f + 44.0f);
    EXPECT_EQ(scene.board->GetNextSectionForHint(), nullptr) << "44 degrees off counts as in place";

    // The tee's cell stands at 180, so 90 more makes 270 against a solution of 180. The corner is
    // still at 224 and counts as in place, which lets the search get as far as the tee.
    TurnPiece(2, 90.0f);
    EXPECT_EQ(scene.board->GetNextSectionForHint(), CellTransform(2));
}

TEST_F(BoardHint, FindsEntriesByPositionWhateverTheirOrder) {
    // Reversing the 15 entries leaves the corner's at 7 but swaps the straight's and the tee's, 4
    // and 10. Matching by index would then compare the straight at 90 with the tee's 180.
    std::reverse(solution.LevelGrid.begin(), solution.LevelGrid.end());
    WriteSolution(solution);
    EXPECT_EQ(scene.board->GetNextSectionForHint(), CellTransform(1));
}

TEST_F(BoardHint, NothingWithoutASolutionOrOnceEveryPieceIsInPlace) {
    EXPECT_EQ(scene.board->GetNextSectionForHint(), nullptr) << "no solution record";
    WriteSolution(solution);
    TurnPiece(1, 180.0f);
    EXPECT_EQ(scene.board->GetNextSectionForHint(), nullptr);

    // Opening the stream truncates the good record, and its folder exists because WriteSolution
    // made it.
    std::ofstream(resources / (rivulet::game::LevelSolutionName(0, 4) + ".json")) << "{ not json";
    EXPECT_EQ(scene.board->GetNextSectionForHint(), nullptr) << "a malformed solution points nowhere";
}

} // namespace
