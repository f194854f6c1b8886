#include "game/progress/SaveGameSystem.h"

#include "engine/core/AtomicFile.h"
#include "engine/core/Log.h"
#include "game/progress/GoldenSave.h"
#include "game/progress/SavesCodec.h"
#include "game/progress/Tags.h"
#include "support/TestWorld.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fstream>

namespace rivulet::game {
namespace {

namespace fs = std::filesystem;
using ::testing::HasSubstr;
using L = LevelStateEnum;

const Saves kFirstWin{ChaptersList{LevelsData{{L::TwoStars, L::Open}, ""}}};
const Saves kLater{ChaptersList{LevelsData{{L::TwoStars, L::ThreeStars, L::Open}, ""}}};

void WriteRaw(const fs::path& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
}

std::vector<fs::path> KeptAside(const fs::path& save) {
    std::vector<fs::path> kept;
    for (const auto& entry : fs::directory_iterator(save.parent_path()))
        if (entry.path().filename().string().starts_with(save.filename().string() + ".bad-"))
            kept.push_back(entry.path());
    return kept;
}

class SaveGameSystemTest : public ::testing::Test {
protected:
    testing::TestWorld world;
    const std::string name{Tags::SAVE_NAME};
    const fs::path path = SaveGameSystem::GetSavePath(name);
};

TEST_F(SaveGameSystemTest, WritesAndReadsTheFileInTheDataFolder) {
    EXPECT_EQ(path, world.DataFolder() / "arcway_save.sav");
    EXPECT_FALSE(SaveGameSystem::DoesSaveGameExist(name));
    engine::LogCapture log;
    EXPECT_FALSE(SaveGameSystem::LoadGame(name).has_value());
    EXPECT_TRUE(log.Lines().empty()) << "a missing file is not an error";

    ASSERT_TRUE(SaveGameSystem::SaveGame(kFirstWin, name));
    EXPECT_EQ(engine::AtomicFile::Read(path), golden::TwoStarsThenOpen().bytes);
    EXPECT_EQ(SaveGameSystem::LoadGame(name), kFirstWin);

    EXPECT_TRUE(SaveGameSystem::DeleteSaveGame(name));
    EXPECT_FALSE(SaveGameSystem::DoesSaveGameExist(name));
    EXPECT_TRUE(SaveGameSystem::DeleteSaveGame(name)) << "nothing left to delete is success";
}

TEST_F(SaveGameSystemTest, UnreadableFileIsNoProgressAndIsKeptBeforeTheNextWrite) {
    const golden::SaveBytes golden = golden::TwoStarsThenOpen();
    std::string unknownKind = golden.bytes;
    unknownKind[golden.recordStarts[3]] = 0x2A;
    std::string foreignClass = golden.bytes;
    foreignClass.replace(foreignClass.find("Saves"), 5, "Shoes");
    std::string dangling = golden.bytes;
    dangling[golden.recordStarts[3] + 1] = 0x63;
    const std::vector<std::pair<const char*, std::string>> damaged = {
        {"cut after the header", golden.bytes.substr(0, golden.recordStarts[1])},
        {"cut inside the state array",
         golden.bytes.substr(0, golden.recordStarts[golden.recordStarts.size() - 3])},
        {"cut before the end record", golden.bytes.substr(0, golden.recordStarts.back())},
        {"unknown record kind", unknownKind},
        {"foreign class", foreignClass},
        {"dangling reference", dangling},
        {"garbage", std::string("\x7F"
                                "ELF, not a save at all")},
        {"empty file", ""},
    };
    for (const auto& [what, bytes] : damaged) {
        for (const fs::path& old : KeptAside(path))
            fs::remove(old);
        WriteRaw(path, bytes);
        engine::LogCapture log;
        EXPECT_FALSE(SaveGameSystem::LoadGame(name).has_value()) << what;
        ASSERT_EQ(log.Lines().size(), 1u) << what;
        EXPECT_EQ(log.Lines()[0].level, engine::LogLevel::Error) << what;
        EXPECT_THAT(log.Lines()[0].text, HasSubstr("Could not load the save file " + path.string())) << what;
        EXPECT_EQ(engine::AtomicFile::Read(path), bytes) << what << ": reading must leave the file alone";

        ASSERT_TRUE(SaveGameSystem::SaveGame(kLater, name)) << what;
        const std::vector<fs::path> kept = KeptAside(path);
        ASSERT_EQ(kept.size(), 1u) << what;
        EXPECT_EQ(engine::AtomicFile::Read(kept[0]), bytes) << what;
        EXPECT_EQ(SaveGameSystem::LoadGame(name), kLater) << what;
    }
}

TEST_F(SaveGameSystemTest, CrashBetweenWriteAndRenameLeavesThePreviousSave) {
    ASSERT_TRUE(SaveGameSystem::SaveGame(kFirstWin, name));
    engine::AtomicFile::SetCrashBeforeRenameForTest(true);
    EXPECT_FALSE(SaveGameSystem::SaveGame(kLater, name));
    engine::AtomicFile::SetCrashBeforeRenameForTest(false);
    EXPECT_EQ(SaveGameSystem::LoadGame(name), kFirstWin);
    EXPECT_TRUE(KeptAside(path).empty());
}

TEST_F(SaveGameSystemTest, OversizedFileIsRefusedUnread) {
    WriteRaw(path, golden::TwoStarsThenOpen().bytes + std::string(SaveGameSystem::kMaxSaveFileBytes, '\0'));
    engine::LogCapture log;
    EXPECT_FALSE(SaveGameSystem::LoadGame(name).has_value());
    EXPECT_TRUE(log.Contains("more than the 4194304 progress may be"))
        << ::testing::PrintToString(log.lines());
}

} // namespace
} // namespace rivulet::game
