/*
 * Moves progress from one data folder to another as JSON text and checks the exit code, the
 * printed message and the save left behind. Tests choose an install with DataFolder::Set, seed it
 * through SaveGameSystem and then run Export or Import. The chosen folder is shared state, so it
 * has to be set before anything is saved, imported or read back. Code 0 covers an import that kept
 * the local list as well as one that replaced it; unusable input or nothing to export gives 1, and
 * a folder in use gives 3.
 */
#include "game/progress/ProgressTransfer.h"

#include "engine/core/AtomicFile.h"
#include "engine/core/DataFolder.h"
#include "engine/core/DataFolderLock.h"
#include "engine/core/Utf8Text.h"
#include "game/progress/JsonHelper.h"
#include "game/progress/SaveGameSystem.h"
#include "game/progress/Tags.h"
#include "support/TestWorld.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <sstream>

namespace rivulet::game {
namespace {

namespace fs = std::filesystem;
using ::testing::HasSubstr;
using ::testing::StartsWith;
using L = LevelStateEnum;

LevelsData Chapter(std::vector<L> states) {
    return LevelsData{std::move(states), ""};
}

// Two installs: the test world's data folder is the first, `other` the second.
class ProgressTransferTest : public ::testing::Test {
protected:
    // The test world removes both with its own folder.
    ~ProgressTransferTest() override { engine::DataFolder::Set(world.DataFolder()); }

    // Reads from whichever data folder is set at the time of the call. The result is empty both
    // when no save loads and when the save holds no list.
    std::optional<ChaptersList> Progress() const {
        std::optional<Saves> saves = SaveGameSystem::LoadGame(Tags::SAVE_NAME);
        return saves ? saves->ChaptersData : std::nullopt;
    }

    int Import(const std::string& text, std::string* line) {
        const fs::path file = world.DataFolder() / "progress.json";
        // EXPECT rather than ASSERT, because a fatal assertion returns without a value and this
        // function must return an int.
        EXPECT_TRUE(engine::AtomicFile::Write(file, text));
        std::ostringstream out;
        const int code = ProgressTransfer::Import(file, out);
        *line = out.str();
        return code;
    }

    testing::TestWorld world;
    // Both paths are built from `world`, so they have to stay declared after it: members are
    // initialised in declaration order.
    const fs::path first = world.DataFolder() / "first-install";
    const fs::path other = world.DataFolder() / "second-install";
};

TEST_F(ProgressTransferTest, ProgressTravelsBetweenTwoDataFolders) {
    const ChaptersList played = {Chapter({L::ThreeStars, L::TwoStars, L::Passed}),
                                 Chapter({L::OneStar, L::Open})};
    engine::DataFolder::Set(first);
    ASSERT_TRUE(SaveGameSystem::SaveGame(Saves{played}, Tags::SAVE_NAME));
    std::ostringstream exported, errors;
    ASSERT_EQ(ProgressTransfer::Export(exported, errors), 0) << errors.str();
    EXPECT_EQ(exported.str(), JsonHelper::ToJson(played) + "\n");

    engine::DataFolder::Set(other);
    std::string line;
    EXPECT_EQ(Import(exported.str(), &line), 0);
    EXPECT_THAT(line, StartsWith("Imported the progress of "));
    EXPECT_EQ(std::count(line.begin(), line.end(), '\n'), 1);
    EXPECT_EQ(Progress(), played);

    // The same text again meets equal progress. That still counts as success, and just the message
    // differs.
    EXPECT_EQ(Import(exported.str(), &line), 0);
    EXPECT_THAT(line, HasSubstr("reaches no further"));
}

TEST_F(ProgressTransferTest, ImportFollowsTheMergeRule) {
    engine::DataFolder::Set(other);
    const ChaptersList local = {Chapter({L::Passed, L::Passed, L::Open})};
    ASSERT_TRUE(SaveGameSystem::SaveGame(Saves{local}, Tags::SAVE_NAME));
    std::string line;
    // The offered chapter has more stars but one win, while the local one has two wins and an open
    // third level. Reach counts before stars, and keeping the local list is not an error.
    EXPECT_EQ(Import(JsonHelper::ToJson({Chapter({L::ThreeStars, L::Open})}), &line), 0);
    EXPECT_THAT(line, HasSubstr("Kept the local progress: it reaches further"));
    EXPECT_EQ(Progress(), local);
}

TEST_F(ProgressTransferTest, FileThatIsNotProgressChangesNothing) {
    engine::DataFolder::Set(other);
    const ChaptersList local = {Chapter({L::Open})};
    ASSERT_TRUE(SaveGameSystem::SaveGame(Saves{local}, Tags::SAVE_NAME));
    std::string line;
    // 2 passes as a state and 7 does not, so the message points at index 1, counted from zero.
    EXPECT_EQ(Import(R"({"Items":[{"LevelsState":[2,7,-1]}]})", &line), 1);
    EXPECT_THAT(line, HasSubstr("Items[0].LevelsState[1]: 7 is not a level state"));
    EXPECT_EQ(Progress(), local);

    std::ostringstream out;
    EXPECT_EQ(ProgressTransfer::Import(other / "missing.json", out), 1);
    EXPECT_THAT(out.str(), StartsWith("Not imported: "));
}

TEST_F(ProgressTransferTest, AnImportWhileAGameHoldsTheFolderIsRefusedNamingTheGame) {
    engine::DataFolder::Set(other);
    const ChaptersList local = {Chapter({L::Open})};
    ASSERT_TRUE(SaveGameSystem::SaveGame(Saves{local}, Tags::SAVE_NAME));
    // Reaches further than the local list, so the merge rule would accept it and the refusal below
    // can come from the lock alone.
    const std::string further = JsonHelper::ToJson({Chapter({L::ThreeStars, L::ThreeStars, L::Open})});
    std::string line;
    {
        // The lock lives as long as `game`. Leaving the inner block releases it, which is why the
        // same import succeeds afterwards.
        auto game = engine::DataFolderLock::Acquire(other, "rivulet (pid 4242)");
        ASSERT_TRUE(game) << game.error().message;
        EXPECT_EQ(Import(further, &line), 3);
        EXPECT_EQ(line, "Not imported: the data folder " + other.string() +
                            " is in use by rivulet (pid 4242); quit the game, then import again\n");
        EXPECT_EQ(Progress(), local) << "refused, not silently lost";
    }
    EXPECT_EQ(Import(further, &line), 0) << line;
    EXPECT_THAT(line, StartsWith("Imported the progress of "));
}

TEST_F(ProgressTransferTest, MessagesAreValidUtf8WhateverTheFileHolds) {
    engine::DataFolder::Set(other);
    // 0xE9 would begin a three-byte UTF-8 sequence, but a dot follows it, so the name is not valid
    // UTF-8 and the message must show U+FFFD in its place.
    const fs::path file = other / "caf\xE9.json";
    ASSERT_TRUE(engine::AtomicFile::Write(file, "{\"Items\": \xFF\xFE}"));
    std::ostringstream out;
    EXPECT_EQ(ProgressTransfer::Import(file, out), 1);
    EXPECT_EQ(engine::ValidUtf8(out.str()), out.str());
    EXPECT_THAT(out.str(), HasSubstr("caf\uFFFD.json"));
    EXPECT_THAT(out.str(), HasSubstr("last read: '\"Items\": \uFFFD'"))
        << "the bad byte, shown as a replacement";
}

TEST_F(ProgressTransferTest, NothingToExportIsAnError) {
    engine::DataFolder::Set(other);
    std::ostringstream out, err;
    EXPECT_EQ(ProgressTransfer::Export(out, err), 1);
    EXPECT_TRUE(out.str().empty());
    EXPECT_THAT(err.str(), HasSubstr("no progress"));

    ASSERT_TRUE(engine::AtomicFile::Write(SaveGameSystem::GetSavePath(Tags::SAVE_NAME), "damaged"));
    // Both streams are reused, so `err` now holds the messages of both calls and the check looks
    // for the wording of the second.
    EXPECT_EQ(ProgressTransfer::Export(out, err), 1);
    EXPECT_THAT(err.str(), HasSubstr("cannot be read"));
    EXPECT_EQ(engine::AtomicFile::Read(SaveGameSystem::GetSavePath(Tags::SAVE_NAME)), "damaged")
        << "export touches nothing";
}

} // namespace
} // namespace rivulet::game
