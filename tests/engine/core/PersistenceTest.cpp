/*
 * Checks that stored keys survive a reload, that an interrupted write leaves the old file, and
 * that a damaged key file gives way to defaults. The data folder, the keys and the crash switch
 * are static state, so the fixture sets up an empty folder and reloads before each test, then
 * turns the switch off afterwards.
 */
#include "engine/core/AtomicFile.h"
#include "engine/core/DataFolder.h"
#include "engine/core/Log.h"
#include "engine/core/PersistentKeys.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <unistd.h>

using namespace rivulet::engine;
namespace fs = std::filesystem;

namespace {

class PersistenceTest : public ::testing::Test {
protected:
    void SetUp() override {
        folder =
            fs::temp_directory_path() / ("rivulet-keys-" + std::to_string(::getpid()) + "-" +
                                         ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(folder);
        DataFolder::Set(folder);
        // Must follow Set, so that keys are next read from the new folder.
        PersistentKeys::Reload();
    }
    void TearDown() override {
        AtomicFile::SetCrashBeforeRenameForTest(false);
        fs::remove_all(folder);
    }
    fs::path folder;
};

TEST_F(PersistenceTest, KeysSurviveAReload) {
    EXPECT_EQ(PersistentKeys::GetInt("sound", 1), 1);
    EXPECT_TRUE(PersistentKeys::SetInt("sound", 0));
    // Forces the next read to come from disk; a lost write would show as the default 1.
    PersistentKeys::Reload();
    EXPECT_EQ(PersistentKeys::GetInt("sound", 1), 0);
    EXPECT_TRUE(PersistentKeys::HasKey("sound"));
}

TEST_F(PersistenceTest, FailedWriteLeavesTheOldFileIntact) {
    ASSERT_TRUE(AtomicFile::Write(folder / "save.bin", "old"));
    AtomicFile::SetCrashBeforeRenameForTest(true);
    EXPECT_FALSE(AtomicFile::Write(folder / "save.bin", "new"));
    EXPECT_EQ(AtomicFile::Read(folder / "save.bin"), "old");
}

TEST_F(PersistenceTest, CorruptKeyFileIsMovedAsideAndDefaultsUsed) {
    fs::create_directories(folder);
    std::ofstream(folder / "keys.json") << "{ not json";
    LogCapture log;
    // The file is read on first use, not in Reload, so the log capture has to exist before this
    // call.
    EXPECT_EQ(PersistentKeys::GetInt("chapter", 3), 3);
    EXPECT_TRUE(log.Contains("could not be read"));
    int kept = 0;
    for (const auto& entry : fs::directory_iterator(folder))
        if (entry.path().filename().string().starts_with("keys.json.bad-")) ++kept;
    EXPECT_EQ(kept, 1);
}

} // namespace
