// The shipped tutorial record fits the shipped guided chapter: every level of chapter 0 has
// an entry, and the piece it designates is one the player must turn on the way to the
// level's solution.

#include "engine/core/Resources.h"
#include "game/core/ChaptersAsset.h"
#include "game/core/LevelAsset.h"
#include "game/core/RecordNames.h"
#include "game/puzzle/Hint.h"
#include "game/tutorial/TutorialAsset.h"

#include <gtest/gtest.h>

namespace {

using namespace rivulet;

// Loads the shipped records by name and checks them against each other: a designated index from
// the tutorial leads to a cell of the level, and that cell to its counterpart in the solution. A
// second test feeds hand-written JSON to the tutorial reader. A failed load is reported without
// stopping the test and yields a default record, so callers assert that a list has entries before
// they index into it.
template <class Record> Record Load(const std::string& name) {
    auto loaded = engine::Resources::LoadRecord<Record>(name);
    EXPECT_TRUE(loaded && loaded.value()) << name << (loaded ? " is missing" : ": " + loaded.error().message);
    return loaded && loaded.value() ? *loaded.value() : Record{};
}

TEST(TutorialContent, EveryGuidedLevelDesignatesAPieceToTurn) {
    const auto chapters = Load<game::ChaptersAsset>(game::kChaptersRecordName);
    ASSERT_FALSE(chapters.Chapters.empty());
    const auto tutorial = Load<game::TutorialAsset>(game::TutorialAsset::kResourceName);
    const int levels = static_cast<int>(chapters.Chapters[0].levelsCount);
    EXPECT_EQ(static_cast<int>(tutorial.Levels.size()), levels);
    for (int number = 0; number < levels; ++number) {
        SCOPED_TRACE(game::LevelRecordName(0, number));
        const auto level = Load<game::LevelAsset>(game::LevelRecordName(0, number));
        const auto solution = Load<game::LevelAsset>(game::LevelSolutionName(0, number));
        const std::vector<int> arcway = tutorial.ArcwayIndexOf(number);
        ASSERT_FALSE(arcway.empty());
        ASSERT_LT(arcway[0], static_cast<int>(level.LevelGrid.size()));
        const game::CellRecord& cell = level.LevelGrid[static_cast<std::size_t>(arcway[0])];
        // The counterpart is looked up by position, so the two records may list their cells in
        // different orders.
        const auto wanted =
            std::find_if(solution.LevelGrid.begin(), solution.LevelGrid.end(),
                         [&cell](const game::CellRecord& entry) { return entry.Position == cell.Position; });
        ASSERT_NE(wanted, solution.LevelGrid.end());
        ASSERT_NE(wanted->ShapeType, game::ShapeTypeEnum::Empty) << "the piece carries the solution's water";
        EXPECT_FALSE(puzzle::InPlace(
            {static_cast<puzzle::PieceType>(game::ToInt(cell.ShapeType)), cell.Quarter(), wanted->Quarter()}))
            << "the designated piece starts turned away from its solution";
    }
}

TEST(TutorialContent, ARecordWithABadIndexIsRefusedWithItsPlace) {
    // The first entry is valid and the second is not, so the message has to name place 1 in Levels
    // and place 0 within its list.
    const engine::Json json =
        engine::Json::parse(R"({"Levels": [{"arcwayIndex": [3]}, {"arcwayIndex": [-2]}]})");
    auto read = game::TutorialAsset::FromJson(json, "Tutorial.json");
    ASSERT_FALSE(read);
    EXPECT_NE(read.error().message.find("Levels[1].arcwayIndex[0]"), std::string::npos)
        << read.error().message;
    const engine::Json good =
        engine::Json::parse(R"({"Levels": [{"arcwayIndex": [3]}, {"arcwayIndex": []}]})");
    auto fine = game::TutorialAsset::FromJson(good, "Tutorial.json");
    ASSERT_TRUE(fine);
    EXPECT_EQ(fine.value().ArcwayIndexOf(0), std::vector<int>{3});
    EXPECT_TRUE(fine.value().ArcwayIndexOf(1).empty());
    // There are two entries, so 7 lies past the end; the answer is an empty list, the same as for
    // a level that designates nothing.
    EXPECT_TRUE(fine.value().ArcwayIndexOf(7).empty());
    // Writing the record out and reading it back must give an equal one, the empty list included.
    EXPECT_EQ(game::TutorialAsset::FromJson(fine.value().ToJson(), "again").value(), fine.value());
}

} // namespace
