/*
 * Writes generated levels into a temporary resource folder and reads them back through the game's
 * own record loader, so the tests cover the files as the game would load them. WriteLevel and
 * WriteChapterEntry return an error text or nothing, hence ASSERT_FALSE for a successful write.
 * The steps of the first test build on one another: each write extends the chapter list left by
 * the one before.
 */
#include "levels/LevelWriter.h"

#include "engine/core/Resources.h"
#include "game/core/ChaptersAsset.h"
#include "game/core/RecordNames.h"
#include "levels/LevelSolving.h"

#include "game/puzzle/Generator.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <unistd.h>

namespace rivulet::tools {
namespace {

class LevelWriterTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::filesystem::create_directories(folder_);
        // The old root has to be saved before it is replaced, since TearDown puts it back for
        // whatever test runs next.
        previous_ = engine::Resources::Root();
        engine::Resources::SetRoot(folder_);
    }
    void TearDown() override {
        engine::Resources::SetRoot(previous_);
        std::filesystem::remove_all(folder_);
    }
    // A load error and an absent record both fail the test without stopping it, and the caller
    // gets a default record to compare.
    template <class Record> Record Read(const std::string& name) {
        engine::Result<std::optional<Record>> read = engine::Resources::LoadRecord<Record>(name);
        EXPECT_TRUE(read && read.value()) << name;
        return read && read.value() ? *read.value() : Record{};
    }
    const std::filesystem::path folder_ =
        std::filesystem::temp_directory_path() / ("rivulet-writer-" + std::to_string(::getpid()));

private:
    std::filesystem::path previous_;
};

// The board comes from the same options and number on each call, so only the chapter and level
// numbers vary.
game::LevelAsset Level(int chapter, int number) {
    puzzle::GeneratorOptions options;
    options.cols = 3;
    options.rows = 2;
    return LevelRecordOf(puzzle::GenerateBoard(options, 4).board, chapter, number);
}

TEST_F(LevelWriterTest, ALevelArrivesWithItsSolutionAndItsChapterEntry) {
    // Chapter 1 is refused while the list is still empty; the same chapter is accepted further
    // down, once chapter 0 has been written.
    const std::optional<std::string> tooFar =
        WriteLevel(folder_, Level(1, 0), Level(1, 0), {"Riverside", -1});
    ASSERT_TRUE(tooFar) << "a chapter list has no chapter without levels";
    EXPECT_NE(tooFar->find("chapter 1 cannot come before chapter 0"), std::string::npos) << *tooFar;

    ASSERT_FALSE(WriteLevel(folder_, Level(0, 0), Level(0, 0), {"Meadow", -1}));
    const game::LevelAsset level = Level(1, 2);
    game::LevelAsset solution = level;
    // With -1 the count is taken from the level's number: level 2 makes 3 levels, although levels
    // 0 and 1 were not written.
    ASSERT_FALSE(WriteLevel(folder_, level, solution, {"Riverside", -1}));
    EXPECT_EQ(Read<game::LevelAsset>(game::LevelRecordName(1, 2)), level);
    EXPECT_EQ(Read<game::LevelAsset>(game::LevelSolutionName(1, 2)), solution);
    game::ChaptersAsset chapters = Read<game::ChaptersAsset>(game::kChaptersRecordName);
    ASSERT_EQ(chapters.Chapters.size(), 2u);
    EXPECT_EQ(chapters.Chapters[0].name, "Meadow");
    EXPECT_EQ(chapters.Chapters[1].name, "Riverside");
    EXPECT_EQ(chapters.Chapters[1].levelsCount, 3) << "levels 0 to 2";

    // A level further on grows the chapter; a set count replaces it.
    ASSERT_FALSE(WriteLevel(folder_, Level(1, 4), Level(1, 4), {"", -1}));
    // Level 4 raises the count from 3 to 5, and the empty name leaves the chapter's existing one
    // alone.
    EXPECT_EQ(Read<game::ChaptersAsset>(game::kChaptersRecordName).Chapters[1].levelsCount, 5);
    EXPECT_EQ(Read<game::ChaptersAsset>(game::kChaptersRecordName).Chapters[1].name, "Riverside");
    ASSERT_FALSE(WriteChapterEntry(folder_, 1, {"River", 2}, 0));
    chapters = Read<game::ChaptersAsset>(game::kChaptersRecordName);
    // An explicit count may also shrink the chapter, here from 5 to 2.
    EXPECT_EQ(chapters.Chapters[1].levelsCount, 2);
    EXPECT_EQ(chapters.Chapters[1].name, "River");
}

TEST_F(LevelWriterTest, ABrokenChapterListIsNeitherReadNorWrittenOver) {
    // The braces around the next statement close the stream, so the broken text is on disk before
    // WriteLevel looks at it.
    const std::filesystem::path list = folder_ / "Chapters.json";
    { std::ofstream(list) << "{\"Chapters\": ["; }
    const std::optional<std::string> error = WriteLevel(folder_, Level(0, 0), Level(0, 0), {"A", -1});
    ASSERT_TRUE(error);
    EXPECT_NE(error->find("Chapters.json"), std::string::npos) << *error;
    std::ifstream file(list);
    // Compares the whole content, so even a partial repair of the list would fail.
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(file), {}), "{\"Chapters\": [");
}

} // namespace
} // namespace rivulet::tools
