/*
 * Tests the two conversions between level records and puzzle boards, and the check that a solution
 * record belongs to its level. A record becomes a board, the board is turned, and the turned board
 * together with the level yields a solution record. The mismatch tests start from a solution that
 * fits and break one thing at a time, expecting the fault to name the field. Entry indices follow
 * the fixture's order, x in the outer loop and z in the inner one.
 */
#include "game/core/LevelBoard.h"

#include "game/puzzle/Flow.h"

#include "game/core/RecordFixture.h"

#include <gtest/gtest.h>

namespace rivulet::game {
namespace {

using test::kInnerEntry;
using test::kOutletEntry;
using test::kSourceEntry;

// Entries are placed by their position and not by their index, so dropping the first one must not
// shift the rest. The degrees become quarters: 90 gives 1 and 270 gives 3.
TEST(LevelBoard, BoardTakesEachEntrysPieceRoleAndQuarterAtItsPosition) {
    LevelAsset level = test::OneByOneLevel();
    level.LevelGrid.erase(level.LevelGrid.begin()); // entries may be left out
    engine::Result<puzzle::Board> board = ToPuzzleBoard(level);
    ASSERT_TRUE(board.ok()) << board.error().message;
    EXPECT_EQ(board.value().At({-1, 0}),
              (puzzle::BoardCell{puzzle::PieceType::Straight, puzzle::CellRole::In, 1}));
    EXPECT_EQ(board.value().At({1, 0}),
              (puzzle::BoardCell{puzzle::PieceType::Straight, puzzle::CellRole::Out, 3}));
    EXPECT_EQ(board.value().At({0, 0}).quarter, 0);
    // This is the position whose entry was erased; a position that no entry names reads as Empty.
    EXPECT_EQ(board.value().At({-1, -1}).piece, puzzle::PieceType::Empty);

    // After the erase, entry 0 is the source that used to be entry 1 at (-1, 0, 0), which is why
    // the message shows (9, 0, 0).
    level.LevelGrid[0].Position.x = 9;
    engine::Result<puzzle::Board> refused = ToPuzzleBoard(level);
    ASSERT_FALSE(refused.ok());
    EXPECT_EQ(refused.error().message,
              "LevelGrid[0].Position: (9, 0, 0) lies outside the board (x -1..1, z -1..1)");
}

TEST(LevelBoard, SolutionKeepsOnlyFullyWateredInnerPiecesAtTheirWorldOrientation) {
    // A 2 x 1 board: the straight at (0, 0) carries the water into a corner at (1, 0) that
    // turns it towards the border, where it spills: the corner is watered but not fully.
    LevelAsset level = test::OneByOneLevel();
    level.Cols = 2;
    level.LevelGrid.clear();
    // Each column holds three entries, so the index is (x + 1) * 3 + (z + 1): (-1, 0) is 1, (0, 0)
    // is 4, (1, 0) is 7 and (2, 0) is 10.
    for (int x = -1; x <= 2; ++x)
        for (int z = -1; z <= 1; ++z)
            level.LevelGrid.push_back({{float(x), 0, float(z)}, {}, {}, {}});
    level.LevelGrid[1] = {{-1, 0, 0}, {0, 90, 0}, ShapeTypeEnum::Straight, LinkTypeEnum::In};
    level.LevelGrid[4] = {{0, 0, 0}, {0, 0, 0}, ShapeTypeEnum::Straight, LinkTypeEnum::Regular};
    level.LevelGrid[7] = {{1, 0, 0}, {0, 270, 0}, ShapeTypeEnum::Corner, LinkTypeEnum::Regular};
    level.LevelGrid[10] = {{2, 0, 0}, {0, 270, 0}, ShapeTypeEnum::Straight, LinkTypeEnum::Out};

    puzzle::Board answer = ToPuzzleBoard(level).value();
    // Only the board is turned; the level record still holds 0 degrees for this piece. The 90
    // expected below can therefore come only from the board.
    answer.Turn(answer.IndexOf({0, 0}));
    const LevelAsset solution = MakeSolutionRecord(level, answer);

    // A piece that is left out keeps its entry and merely becomes Empty, so indices in the
    // solution still match those in the level.
    ASSERT_EQ(solution.LevelGrid.size(), level.LevelGrid.size());
    EXPECT_EQ(solution.LevelGrid[4].ShapeType, ShapeTypeEnum::Straight);
    EXPECT_EQ(solution.LevelGrid[4].Rotation, glm::vec3(0, 90, 0))
        << "the piece's orientation after the turn";
    EXPECT_EQ(solution.LevelGrid[7].ShapeType, ShapeTypeEnum::Empty) << "its +z end spills";
    // Clearing the piece leaves the stored rotation as it was.
    EXPECT_EQ(solution.LevelGrid[7].Rotation, glm::vec3(0, 270, 0));
    EXPECT_EQ(solution.LevelGrid[1].ShapeType, ShapeTypeEnum::Empty) << "border pieces are never listed";
    EXPECT_EQ(solution.LevelGrid[1].LinkType, LinkTypeEnum::In);
    EXPECT_EQ(solution.LevelFeatures, LevelFeatures{});

    // With a straight in its place the water runs through to the outlet and both pieces stay.
    level.LevelGrid[7].ShapeType = ShapeTypeEnum::Straight;
    puzzle::Board won = ToPuzzleBoard(level).value();
    won.Turn(won.IndexOf({0, 0}));
    // Confirms the premise first: if the board were not solved, the pieces kept below would say
    // nothing about a winning position.
    ASSERT_TRUE(puzzle::Flood(won).Solved());
    const LevelAsset kept = MakeSolutionRecord(level, won);
    EXPECT_EQ(kept.LevelGrid[4].ShapeType, ShapeTypeEnum::Straight);
    EXPECT_EQ(kept.LevelGrid[7].ShapeType, ShapeTypeEnum::Straight);
}

// The level's own solution shape: border pieces Empty, the inner straight turned along x.
LevelAsset OneByOneSolution(const LevelAsset& level) {
    LevelAsset solution = level;
    // Only the shape is cleared on the two border entries. Their link types stay, since a solution
    // with a different role is a mismatch.
    solution.LevelGrid[kSourceEntry].ShapeType = ShapeTypeEnum::Empty;
    solution.LevelGrid[kOutletEntry].ShapeType = ShapeTypeEnum::Empty;
    solution.LevelGrid[kInnerEntry].Rotation.y = 90;
    return solution;
}

// One way to spoil a fitting solution, together with the field the fault must name.
struct MismatchCase {
    // Also supplies the test's name, so it must be unique within the table.
    const char* what;
    // A plain function pointer, so the lambdas in the table cannot capture anything.
    void (*change)(LevelAsset& solution);
    const char* field;
};

class SolutionMismatch : public ::testing::TestWithParam<MismatchCase> {};

// The unchanged solution must be accepted first, even though its inner piece is turned by 90
// degrees; any fault found afterwards is then due to the change.
TEST_P(SolutionMismatch, IsNamedByField) {
    const LevelAsset level = test::OneByOneLevel();
    LevelAsset solution = OneByOneSolution(level);
    ASSERT_FALSE(FindSolutionMismatch(level, solution)) << "a turned inner piece fits";
    GetParam().change(solution);
    const std::optional<RecordFault> fault = FindSolutionMismatch(level, solution);
    ASSERT_TRUE(fault);
    EXPECT_EQ(fault->field, GetParam().field);
}

// A difference in size is reported under Cols even when Rows is what differs. Swapping entries 2
// and 3 puts two positions wrong, and the lower index is the one named. The last row gives the
// source entry the very piece the level has there, yet it is a fault, because border pieces must
// be Empty in a solution.
INSTANTIATE_TEST_SUITE_P(
    Table, SolutionMismatch,
    ::testing::Values(
        MismatchCase{"another level", [](LevelAsset& s) { s.id.LevelNum = 3; }, "id"},
        MismatchCase{"another size", [](LevelAsset& s) { s.Rows = 2; }, "Cols"},
        MismatchCase{"fewer entries", [](LevelAsset& s) { s.LevelGrid.pop_back(); }, "LevelGrid"},
        MismatchCase{"moved entry", [](LevelAsset& s) { std::swap(s.LevelGrid[2], s.LevelGrid[3]); },
                     "LevelGrid[2].Position"},
        MismatchCase{"another role",
                     [](LevelAsset& s) { s.LevelGrid[kOutletEntry].LinkType = LinkTypeEnum::In; },
                     "LevelGrid[7].LinkType"},
        MismatchCase{"another piece",
                     [](LevelAsset& s) { s.LevelGrid[kInnerEntry].ShapeType = ShapeTypeEnum::Tee; },
                     "LevelGrid[4].ShapeType"},
        MismatchCase{"border piece listed",
                     [](LevelAsset& s) { s.LevelGrid[kSourceEntry].ShapeType = ShapeTypeEnum::Straight; },
                     "LevelGrid[1].ShapeType"}),
    [](const ::testing::TestParamInfo<MismatchCase>& info) {
        // GoogleTest accepts only letters, digits and underscores in a parameter name, so the
        // spaces have to go.
        std::string name = info.param.what;
        for (char& c : name)
            if (c == ' ') c = '_';
        return name;
    });

// A fixed piece matches only at the level's own rotation. The same 90 degrees that passes for a
// plain straight is a fault here.
TEST(LevelBoard, FixedPieceCannotBeAskedToTurn) {
    LevelAsset level = test::OneByOneLevel();
    level.LevelGrid[kInnerEntry].ShapeType = ShapeTypeEnum::StraightFixed;
    LevelAsset solution = OneByOneSolution(level);
    // Undoes the quarter turn that the helper gave the inner piece, so that the solution fits
    // before the second half breaks it.
    solution.LevelGrid[kInnerEntry].Rotation.y = 0;
    EXPECT_FALSE(FindSolutionMismatch(level, solution));
    solution.LevelGrid[kInnerEntry].Rotation.y = 90;
    ASSERT_TRUE(FindSolutionMismatch(level, solution));
    EXPECT_EQ(FindSolutionMismatch(level, solution)->field, "LevelGrid[4].Rotation");
}

} // namespace
} // namespace rivulet::game
