/*
 * Checks that level and chapter records survive reading and writing, and pins the conventions
 * other code relies on: the column-by-column cell order, the ring of border cells, the folding of
 * angles into quarters, and record names. The shipped records serve as test data, so a change to a
 * stored field or to the writer shows up here as a text difference. The cell and name tests use
 * values built in place and read no files.
 */
#include "game/core/LevelAsset.h"

#include "engine/core/Resources.h"
#include "game/core/ChaptersAsset.h"
#include "game/core/RecordNames.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

namespace rivulet::game {
namespace {

// Reads the raw characters without going through the JSON parser, because the caller compares
// layout as well as content. A file that cannot be opened gives an empty string, which is not
// valid JSON, so the parse that follows fails.
std::string ShippedText(const std::string& name) {
    std::ifstream file(engine::Resources::Root() / (name + ".json"));
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

TEST(LevelAsset, ShippedRecordsRoundTripToTheSameText) {
    // Field names and their order are the stored form: writing what was read must give the
    // file back exactly, for the chapter list and every level it names.
    const std::string chapters = ShippedText(kChaptersRecordName);
    engine::Result<ChaptersAsset> list =
        ChaptersAsset::FromJson(engine::Json::parse(chapters), "Chapters.json");
    ASSERT_TRUE(list.ok()) << list.error().message;
    // Without at least one chapter the loops below would pass having checked nothing.
    ASSERT_GE(list.value().Chapters.size(), 1u);
    EXPECT_EQ(ChaptersAsset::FromJson(list.value().ToJson(), "Chapters.json").value(), list.value());

    for (int chapter = 0; chapter < static_cast<int>(list.value().Chapters.size()); ++chapter) {
        for (int level = 0; level < list.value().Chapters[static_cast<size_t>(chapter)].levelsCount;
             ++level) {
            // A level and its solution are stored as the same record type, so both go through the
            // same check.
            for (const std::string& name :
                 {LevelRecordName(chapter, level), LevelSolutionName(chapter, level)}) {
                SCOPED_TRACE(name);
                const std::string text = ShippedText(name);
                engine::Result<LevelAsset> record =
                    LevelAsset::FromJson(engine::Json::parse(text), name + ".json");
                ASSERT_TRUE(record.ok()) << record.error().message;
                // The stored layout is a two-space indent with one newline at the end; dump adds
                // no newline itself.
                EXPECT_EQ(record.value().ToJson().dump(2) + "\n", text);
            }
        }
    }
}

TEST(LevelAsset, ShippedFiveByFourBoardListsCellsColumnByColumn) {
    engine::Result<std::optional<LevelAsset>> loaded = engine::Resources::LoadRecord<LevelAsset>("Level_0_8");
    ASSERT_TRUE(loaded.ok() && loaded.value());
    const LevelAsset& level = *loaded.value();
    ASSERT_EQ(level.Cols, 5);
    ASSERT_EQ(level.Rows, 4);
    // The border ring adds two to each side: (5 + 2) * (4 + 2) = 42. An entry's index is (x + 1) *
    // 6 + (z + 1), so (0, -1) is 6 and (5, 4) is 41.
    ASSERT_EQ(level.LevelGrid.size(), 42u);
    EXPECT_EQ(level.LevelGrid[0].Position, glm::vec3(-1, 0, -1));
    EXPECT_EQ(level.LevelGrid[1].Position, glm::vec3(-1, 0, 0));
    EXPECT_EQ(level.LevelGrid[6].Position, glm::vec3(0, 0, -1));
    EXPECT_EQ(level.LevelGrid[41].Position, glm::vec3(5, 0, 4));
}

TEST(CellRecord, BorderCellsAreTheRingAroundTheInnerBoard) {
    struct Case {
        glm::vec3 position;
        bool border;
    };
    // On a 5 x 4 board the ring is x = -1 or 5 and z = -1 or 4; x = 0 and x = 4 are the outermost
    // inner columns.
    for (const Case& c : {Case{{-1, 0, 3}, true}, Case{{0, 0, 3}, false}, Case{{5, 0, 3}, true},
                          Case{{4, 0, 3}, false}, Case{{2, 0, -1}, true}, Case{{2, 0, 4}, true}}) {
        CellRecord cell;
        cell.Position = c.position;
        EXPECT_EQ(cell.IsBorderCell(5, 4), c.border) << c.position.x << ", " << c.position.z;
    }
}

TEST(CellRecord, QuarterFoldsAnyWholeTurn) {
    CellRecord cell;
    // A negative angle wraps upwards, -90 to 3, and 179.999 must round to 2 where truncation would
    // give 1.
    for (auto [degrees, quarter] :
         {std::pair{0.0f, 0}, {90.0f, 1}, {270.0f, 3}, {360.0f, 0}, {-90.0f, 3}, {179.999f, 2}}) {
        cell.Rotation.y = degrees;
        EXPECT_EQ(cell.Quarter(), quarter) << degrees;
    }
}

TEST(RecordNames, ChapterAndLevelInPlainDecimal) {
    EXPECT_EQ(LevelRecordName(0, 0), "Level_0_0");
    EXPECT_EQ(LevelSolutionName(2, 13), "LevelSolutions/Level_2_13");
    EXPECT_EQ(LevelEnvironmentName(1, 4), "Levels_environments/level_1_4");
}

} // namespace
} // namespace rivulet::game
