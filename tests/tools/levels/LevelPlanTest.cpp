/*
 * Feeds small JSON plans to ReadPlan through a temporary file and checks what comes back: either
 * chapters whose levels have the defaults merged in, or an error that names the place of the
 * fault. The fixture owns the file, each Write replaces its text, and TearDown removes it after
 * the test.
 */
#include "levels/LevelPlan.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <unistd.h>

namespace rivulet::tools {
namespace {

class LevelPlanTest : public ::testing::Test {
protected:
    // The unnamed stream is closed at the end of its statement, so the whole text is on disk
    // before the path is returned to the reader.
    std::filesystem::path Write(const std::string& text) {
        std::ofstream(file_) << text;
        return file_;
    }
    void TearDown() override { std::filesystem::remove(file_); }

private:
    // The process id keeps test programs that run at the same time from writing over each other's
    // plan.
    std::filesystem::path file_ =
        std::filesystem::temp_directory_path() / ("rivulet-plan-" + std::to_string(::getpid()) + ".json");
};

// The first level sets only its idea and so shows the defaults coming through; the second
// overrides columns, mode and seed but still takes its 3 rows from the chapter.
TEST_F(LevelPlanTest, LevelsTakeTheChaptersDefaultsAndOverrideThem) {
    const engine::Result<Plan> plan = ReadPlan(Write(R"({"chapters": [{
        "name": "Meadow", "keepFirst": 1, "seed": 7,
        "defaults": {"cols": 4, "rows": 3, "mode": "water", "turns": [3, 5]},
        "levels": [{"idea": "corner"}, {"cols": 6, "mode": "turns", "specials": ["screw"], "seed": 99}]}]})"));
    // Must stop the test on failure, since the lines below read the plan's value.
    ASSERT_TRUE(plan) << plan.error().message;
    ASSERT_EQ(plan.value().chapters.size(), 1u);
    const ChapterPlan& chapter = plan.value().chapters[0];
    EXPECT_EQ(chapter.name, "Meadow");
    EXPECT_EQ(chapter.keepFirst, 1);
    ASSERT_EQ(chapter.levels.size(), 2u);
    const LevelPlan& first = chapter.levels[0];
    EXPECT_EQ(first.idea, "corner");
    EXPECT_EQ(first.targets.board.cols, 4);
    EXPECT_EQ(first.mode, game::GameModesEnum::LimitedWater);
    EXPECT_EQ(first.targets.fewestTurns, 3);
    // The chapter's seed 7 becomes 7000 for its first level, while the second level's explicit 99
    // is used as it stands.
    EXPECT_EQ(first.seed, 7000u) << "a level's own seed follows from the chapter's";
    const LevelPlan& second = chapter.levels[1];
    EXPECT_EQ(second.targets.board.cols, 6);
    EXPECT_EQ(second.targets.board.rows, 3);
    EXPECT_EQ(second.mode, game::GameModesEnum::LimitedSteps);
    EXPECT_TRUE(second.targets.board.mix.screw);
    EXPECT_FALSE(second.targets.board.mix.watermill);
    EXPECT_EQ(second.seed, 99u);
}

// Places count from zero, so a fault in the second level reads levels[1]. The range for the second
// number of turns starts at the first one, which is why [5, 2] asks for 5 to 1000, and an empty
// list of levels gets the same message as a missing list.
TEST_F(LevelPlanTest, AFaultIsNamedWithItsPlace) {
    struct Case {
        const char* plan;
        const char* error;
    };
    for (const Case& c : {
             Case{R"({"chapters": [{"name": "A", "levels": [{"colz": 3}]}]})",
                  "chapters[0].levels[0].colz is not a key of a level plan"},
             Case{R"({"chapters": [{"name": "A", "levels": [{"fill": 1.5}]}]})",
                  "chapters[0].levels[0].fill must be a number from 0 to 1"},
             Case{R"({"chapters": [{"name": "A", "levels": [{}, {"turns": [5, 2]}]}]})",
                  "chapters[0].levels[1].turns[1] must be a whole number from 5 to 1000"},
             Case{R"({"chapters": [{"name": "A", "levels": [{"mode": "fast"}]}]})",
                  "chapters[0].levels[0].mode must be \"simple\", \"turns\" or \"water\""},
             Case{R"({"chapters": [{"name": "A", "levels": []}]})", "chapters[0].levels must be a list"},
             Case{R"({"chapters": [{"levels": [{}]}]})", "chapters[0].name must be text"},
             Case{R"({"chapters": {}})", "chapters must be a list"},
             Case{R"({"chapters": [)", "not valid JSON"},
         }) {
        const engine::Result<Plan> plan = ReadPlan(Write(c.plan));
        ASSERT_FALSE(plan) << c.plan;
        // Looks for the expected text inside the message, so the reader may add more around it.
        EXPECT_NE(plan.error().message.find(c.error), std::string::npos) << plan.error().message;
    }
}

} // namespace
} // namespace rivulet::tools
