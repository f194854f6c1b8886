// A chapter list that promises more levels than exist: the counts are held to the level
// records at load, so the menu builds the buttons of the levels there are and no more.
#include "engine/core/Log.h"
#include "engine/core/PersistentKeys.h"
#include "engine/core/Resources.h"
#include "game/core/ChaptersAsset.h"
#include "game/flow/Chapter.h"
#include "game/flow/GameRun.h"
#include "support/TestWorld.h"

#include <fstream>
#include <gtest/gtest.h>

namespace rivulet::game {
namespace {

namespace fs = std::filesystem;

TEST(ChapterBounds, CountsAreHeldToTheLevelRecordsThatExist) {
    // One chapter for each outcome: a count that fits, one that is too high, one without any
    // records, and one that lies behind the end of the list.
    ChaptersAsset chapters{{{"Meadow", 5, {}}, {"Riverside", 1000, {}}, {"Empty", 3, {}}, {"Beyond", 2, {}}}};
    // Stands in for the record files: chapters 0 and 1 have levels 0 to 4, and nothing else
    // exists.
    const auto exists = [](int chapter, int level) { return chapter < 2 && level < 5; };
    const std::vector<std::string> changes = chapters.HoldToLevelRecords(exists);
    // The whole vector is compared, so order and wording count. Meadow needs no message, and
    // Beyond goes without one because the list has already ended at Empty.
    EXPECT_EQ(changes,
              (std::vector<std::string>{
                  "chapter 1 (\"Riverside\") lists 1000 levels but only the first 5 have level records; "
                  "it has 5",
                  "chapter 2 (\"Empty\") lists 3 levels but has no level records; the list ends before it",
              }));
    ASSERT_EQ(chapters.Chapters.size(), 2u);
    EXPECT_EQ(chapters.Chapters[0].levelsCount, 5);
    EXPECT_EQ(chapters.Chapters[1].levelsCount, 5);
}

TEST(ChapterBounds, TheMenuOfAHostileChapterListHasTheShippedLevelsOnly) {
    testing::TestWorld install;
    const fs::path content = install.DataFolder() / "resources";
    fs::copy(engine::Resources::Root(), content, fs::copy_options::recursive);
    // Overwrites the list in the copy only. The stream is a temporary, so the file is flushed and
    // closed at the end of this statement, before the game reads it.
    std::ofstream(content / "Chapters.json")
        << R"({"Chapters":[{"name":"Meadow","levelsCount":1000,"finalLevelCameraPos":{"x":0,"y":14,"z":-12}}]})";
    engine::Resources::SetRoot(content);
    engine::PersistentKeys::SetInt("First Start", 0);
    // Has to be listening before the boot, since the message is logged while the chapters load.
    engine::LogCapture log;
    {
        // The inner block destroys the game before the resource root changes back.
        testing::GameRun run;
        run.Boot();
        EXPECT_TRUE(run.RunUntilSettled("Menu"));
        const Chapter* chapter = run.world->FindObjectOfType<Chapter>();
        ASSERT_TRUE(chapter);
        size_t shipped = 0;
        // Counted from the copied files up to the first gap, so adding levels to the game does not
        // break the test.
        while (fs::exists(content / ("Level_0_" + std::to_string(shipped) + ".json")))
            ++shipped;
        EXPECT_EQ(chapter->levelButtons.size(), shipped);
    }
    engine::Resources::SetRoot({});
    // The expected text stops before the number of levels, which depends on the shipped records.
    EXPECT_TRUE(log.Contains("Chapters.json: chapter 0 (\"Meadow\") lists 1000 levels but only the first"))
        << ::testing::PrintToString(log.lines());
}

} // namespace
} // namespace rivulet::game
