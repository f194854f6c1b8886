// The save file on disk: the peers' format written atomically; damaged, altered and
// unreadable files; the previous copy and the digests beside the save.
#include "game/progress/SaveGameSystem.h"

#include "engine/core/AtomicFile.h"
#include "engine/core/DataFolder.h"
#include "engine/core/FileRead.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "game/progress/GoldenSave.h"
#include "game/progress/JsonHelper.h"
#include "game/progress/ProgressTransfer.h"
#include "game/progress/SaveManager.h"
#include "game/progress/SavesCodec.h"
#include "game/progress/Tags.h"
#include "support/TestWorld.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace rivulet::game {
namespace {

namespace fs = std::filesystem;
using ::testing::HasSubstr;
using L = LevelStateEnum;

// kLater reaches one level further than kFirstWin, so comparing values shows which of two writes
// is on disk.
const Saves kFirstWin{ChaptersList{LevelsData{{L::TwoStars, L::Open}, ""}}};
const Saves kLater{ChaptersList{LevelsData{{L::TwoStars, L::ThreeStars, L::Open}, ""}}};

// Writes past SaveGameSystem and AtomicFile, so no digest or previous copy is updated along with
// the file. Binary mode keeps the bytes exact.
void WriteRaw(const fs::path& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
}

// Lists the files beside the save whose names begin with its own name and ".bad-", such as
// arcway_save.sav.bad- and some ending. Directory order is unspecified, so callers check that
// there is exactly one before they look at the first.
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
    // Must follow `world` and `name`: the path is resolved against the data folder the test world
    // sets up.
    const fs::path path = SaveGameSystem::GetSavePath(name);
};

TEST_F(SaveGameSystemTest, WritesAndReadsTheFileInTheDataFolder) {
    EXPECT_EQ(path, world.DataFolder() / "arcway_save.sav");
    EXPECT_FALSE(SaveGameSystem::DoesSaveGameExist(name));
    engine::LogCapture log;
    EXPECT_FALSE(SaveGameSystem::LoadGame(name).has_value());
    EXPECT_TRUE(log.Lines().empty()) << "a missing file is not an error";

    ASSERT_TRUE(SaveGameSystem::SaveGame(kFirstWin, name));
    // Compared byte for byte with the fixture, so a change of format shows even if the game could
    // still read its own files.
    EXPECT_EQ(engine::AtomicFile::Read(path), golden::TwoStarsThenOpen().bytes);
    EXPECT_EQ(SaveGameSystem::LoadGame(name), kFirstWin);

    EXPECT_TRUE(SaveGameSystem::DeleteSaveGame(name));
    EXPECT_FALSE(SaveGameSystem::DoesSaveGameExist(name));
    EXPECT_TRUE(SaveGameSystem::DeleteSaveGame(name)) << "nothing left to delete is success";
}

TEST_F(SaveGameSystemTest, UnreadableFileIsNoProgressAndIsKeptBeforeTheNextWrite) {
    const golden::SaveBytes golden = golden::TwoStarsThenOpen();
    std::string unknownKind = golden.bytes;
    // A record starts with its kind byte, so writing at a record's start changes the kind and
    // writing one byte later changes what follows it.
    unknownKind[golden.recordStarts[3]] = 0x2A;
    std::string foreignClass = golden.bytes;
    // "Shoes" is as long as "Saves", so the stored string length and every later offset stay right
    // and the class name is the one thing wrong.
    foreignClass.replace(foreignClass.find("Saves"), 5, "Shoes");
    std::string dangling = golden.bytes;
    // 0x63 is 99, an id that no object in the file has.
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
        // The rounds share one folder. Without this cleanup the files kept by earlier rounds would
        // be counted below. The file each save replaces here is damaged, so it is set aside and
        // does not become a previous copy to recover from.
        for (const fs::path& old : KeptAside(path))
            fs::remove(old);
        WriteRaw(path, bytes);
        engine::LogCapture log;
        EXPECT_FALSE(SaveGameSystem::LoadGame(name).has_value()) << what;
        ASSERT_EQ(log.Lines().size(), 1u) << what;
        EXPECT_EQ(log.Lines()[0].level, engine::LogLevel::Error) << what;
        EXPECT_THAT(log.Lines()[0].text, HasSubstr("Could not load the save file " + path.string())) << what;
        EXPECT_EQ(engine::AtomicFile::Read(path), bytes) << what << ": reading must leave the file alone";

        // The write has to move the unreadable bytes aside before it puts the new save in their
        // place; the kept file must match them exactly.
        ASSERT_TRUE(SaveGameSystem::SaveGame(kLater, name)) << what;
        const std::vector<fs::path> kept = KeptAside(path);
        ASSERT_EQ(kept.size(), 1u) << what;
        EXPECT_EQ(engine::AtomicFile::Read(kept[0]), bytes) << what;
        EXPECT_EQ(SaveGameSystem::LoadGame(name), kLater) << what;
    }
}

TEST_F(SaveGameSystemTest, CrashBetweenWriteAndRenameLeavesThePreviousSave) {
    ASSERT_TRUE(SaveGameSystem::SaveGame(kFirstWin, name));
    // The switch belongs to AtomicFile as a whole, not to one call, so it is turned off again
    // before anything else is written.
    engine::AtomicFile::SetCrashBeforeRenameForTest(true);
    EXPECT_FALSE(SaveGameSystem::SaveGame(kLater, name));
    engine::AtomicFile::SetCrashBeforeRenameForTest(false);
    EXPECT_EQ(SaveGameSystem::LoadGame(name), kFirstWin);
    EXPECT_TRUE(KeptAside(path).empty());
}

TEST_F(SaveGameSystemTest, OversizedFileIsRefusedUnread) {
    // A valid save followed by padding, which makes the file longer than the limit by the size of
    // the fixture. The bytes after the end record would be refused too, so the log is checked for
    // the size as the reason.
    WriteRaw(path, golden::TwoStarsThenOpen().bytes + std::string(SaveGameSystem::kMaxSaveFileBytes, '\0'));
    engine::LogCapture log;
    EXPECT_FALSE(SaveGameSystem::LoadGame(name).has_value());
    EXPECT_TRUE(log.Contains("more than the 4194304 progress may be"))
        << ::testing::PrintToString(log.lines());
}

// ---- the previous copy and the digests ----

std::string Bytes(const fs::path& file) {
    // The limit of 1u << 20 is 1048576 bytes, well above the small saves compared here. Just the
    // bytes are handed on, so a reason for a failed read does not reach the caller.
    return engine::FileRead::Of(file, 1u << 20).bytes;
}

// kLatest is kBefore after one more win: the fifth level has its stars and the second chapter is
// open.
const ChaptersList kBefore = {
    LevelsData{{L::Passed, L::ThreeStars, L::ThreeStars, L::ThreeStars, L::Open}, ""}};
const ChaptersList kLatest = {
    LevelsData{{L::Passed, L::ThreeStars, L::ThreeStars, L::ThreeStars, L::ThreeStars}, ""},
    LevelsData{{L::Open}, ""}};

// A single flipped bit in a list's count that still reads as progress: the first chapter's
// five states read as one.
std::string FlipTheFirstChaptersCount(const std::string& bytes) {
    // Tries every bit of every byte and decodes the outcome, so the search does not depend on
    // where the count is stored. One bit is enough because 5 is 101 in binary and 1 is 001. The
    // first flip that still gives two chapters, the first cut to a single Passed, is returned; an
    // empty string means there is none.
    for (size_t at = 0; at < bytes.size(); ++at)
        for (int bit = 0; bit < 8; ++bit) {
            std::string flipped = bytes;
            flipped[at] = static_cast<char>(flipped[at] ^ (1 << bit));
            const auto decoded = SavesCodec::Decode(flipped);
            if (decoded && decoded.value().ChaptersData && decoded.value().ChaptersData->size() == 2 &&
                decoded.value().ChaptersData->front().LevelsState == std::vector<L>{L::Passed})
                return flipped;
        }
    return {};
}

TEST_F(SaveGameSystemTest, EachWriteKeepsTheLastGoodFileBesideTheSaveInItsOwnFormat) {
    ASSERT_TRUE(SaveGameSystem::SaveGame(Saves{kBefore}, name));
    EXPECT_FALSE(fs::exists(SaveGameSystem::PreviousPath(name))) << "nothing to keep before the first save";
    ASSERT_TRUE(SaveGameSystem::SaveGame(Saves{kLatest}, name));
    EXPECT_EQ(Bytes(path), SavesCodec::Encode(Saves{kLatest}))
        << "the save itself is exactly the peers' format";
    EXPECT_EQ(Bytes(SaveGameSystem::PreviousPath(name)), SavesCodec::Encode(Saves{kBefore}));
    // The digest has a file of its own, since extra bytes in the save would break the match with
    // the encoder's output checked above.
    EXPECT_THAT(Bytes(SaveGameSystem::DigestPath(name)), ::testing::StartsWith("sha256 "));

    EXPECT_TRUE(SaveGameSystem::DeleteSaveGame(name));
    // All three files have to go. A previous copy left behind would be something to recover the
    // deleted progress from.
    for (const fs::path& file : {path, SaveGameSystem::PreviousPath(name), SaveGameSystem::DigestPath(name)})
        EXPECT_FALSE(fs::exists(file)) << file << ": a deleted save does not come back";
}

TEST_F(SaveGameSystemTest, AFlippedListCountIsRecoveredFromThePreviousSave) {
    ASSERT_TRUE(SaveGameSystem::SaveGame(Saves{kBefore}, name));
    ASSERT_TRUE(SaveGameSystem::SaveGame(Saves{kLatest}, name));
    // The altered bytes still decode as progress, so decoding alone cannot reveal the change.
    // AtomicFile writes them without renewing the digest, which therefore still belongs to the
    // original bytes.
    const std::string altered = FlipTheFirstChaptersCount(Bytes(path));
    ASSERT_FALSE(altered.empty()) << "no single bit turns [0,3,3,3,3] into [0]";
    ASSERT_TRUE(engine::AtomicFile::Write(path, altered));

    engine::LogCapture log;
    SaveLoad load = SaveGameSystem::Load(name);
    EXPECT_EQ(load.status, SaveLoad::Status::Recovered);
    ASSERT_TRUE(load.saves);
    // Recovery goes back one write: the four wins of kBefore return, the fifth win recorded in
    // kLatest does not.
    EXPECT_EQ(load.saves->ChaptersData, kBefore) << "four levels are not lost";
    EXPECT_THAT(
        log.Lines().at(0).text,
        HasSubstr("changed outside the game: its digest is not the one the game wrote); recovered the "
                  "progress from " +
                  SaveGameSystem::PreviousPath(name).string()));

    // The next save keeps the altered bytes aside and goes on from the recovered progress.
    ASSERT_TRUE(SaveGameSystem::SaveGame(*load.saves, name));
    const std::vector<fs::path> kept = KeptAside(path);
    ASSERT_EQ(kept.size(), 1u);
    EXPECT_EQ(Bytes(kept[0]), altered);
    // The new save has a digest that fits it, so loading no longer needs the previous copy.
    EXPECT_EQ(SaveGameSystem::Load(name).status, SaveLoad::Status::Loaded);
}

TEST_F(SaveGameSystemTest, ADamagedSaveWithoutACopyStaysNoProgressAndAnOlderSaveWithoutDigestsStillReads) {
    // Written around SaveGameSystem, so neither a digest nor a previous copy exists. A missing
    // digest is accepted, unlike one that does not match.
    ASSERT_TRUE(engine::AtomicFile::Write(path, SavesCodec::Encode(Saves{kLatest})));
    EXPECT_EQ(SaveGameSystem::Load(name).saves, Saves{kLatest}) << "a save from before digests";
    // With no previous copy to fall back on, the status is Damaged and not Recovered.
    ASSERT_TRUE(engine::AtomicFile::Write(path, "damaged"));
    engine::LogCapture log;
    EXPECT_EQ(SaveGameSystem::Load(name).status, SaveLoad::Status::Damaged);
    EXPECT_TRUE(log.Contains("Could not load the save file"));
}

// Runs `scenario` as a user who may not read a file of root's that is mode 0: in a child
// that drops to nobody when the tests run as root, in this process otherwise. Returns what
// went wrong, empty when nothing did.
std::string AsUnprivileged(const std::function<std::string()>& scenario) {
    // Root may read a file whatever its mode, so the refusal under test cannot happen in a process
    // running as root.
    if (::geteuid() != 0) return scenario();
    int pipe[2];
    if (::pipe(pipe) != 0) return "no pipe";
    // The child works on its own copy of memory, so what it finds comes back as text through the
    // pipe. It leaves with _exit, which keeps it from returning into the test framework or running
    // the fixture's cleanup on a folder the parent still uses.
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(pipe[0]);
        // Stands as the answer unless both calls below succeed, so a child that keeps its rights
        // is reported and does not pass for a good run.
        std::string failure = "could not become nobody";
        // The group is changed first: once the user is no longer root, the process may not change
        // its group.
        if (::setgid(65534) == 0 && ::setuid(65534) == 0) failure = scenario();
        [[maybe_unused]] const ssize_t written = ::write(pipe[1], failure.data(), failure.size());
        ::_exit(0);
    }
    ::close(pipe[1]);
    std::string failure;
    char buffer[512];
    // read returns 0 once no write end is open. The parent has closed its own, so the loop ends
    // when the child exits; otherwise it would wait forever.
    for (ssize_t got; (got = ::read(pipe[0], buffer, sizeof buffer)) > 0;)
        failure.append(buffer, static_cast<size_t>(got));
    ::close(pipe[0]);
    // The wait comes after the pipe is drained, since a child blocked on a full pipe could not
    // exit.
    int status = 0;
    ::waitpid(child, &status, 0);
    return failure;
}

TEST_F(SaveGameSystemTest, ASaveTheGameMayNotReadIsLeftInPlaceAndNeverWrittenOver) {
    ASSERT_TRUE(SaveGameSystem::SaveGame(Saves{kLatest}, name));
    const std::string saved = Bytes(path);
    // With no permission bits set, even the file's owner gets an error on opening it, unless that
    // is root.
    fs::permissions(path, fs::perms::none);
    // The folder stays writable, so a rename over the file is what the system would allow.
    fs::permissions(world.DataFolder(), fs::perms::all);
    const fs::path offered = world.DataFolder() / "offered.json";
    ASSERT_TRUE(
        engine::AtomicFile::Write(offered, JsonHelper::ToJson({LevelsData{{L::ThreeStars, L::Open}, ""}})));
    // The import file is made readable to everyone, so a refused import is due to the save and not
    // to its input.
    fs::permissions(offered, fs::perms::all);

    // Failures are returned as text because an assertion that fails in a forked child would be
    // recorded in the child's memory and lost.
    const std::string failure = AsUnprivileged([&]() -> std::string {
        engine::LogCapture log;
        engine::GameObject* holder = engine::GameObject::Create("Progress");
        SaveManager* progress = holder->AddComponent<SaveManager>();
        progress->SetLinks({[] { return 0; }, [] { return 5; }, [](int) { return 3; }, [] { return false; }});
        // Asking for the list is what makes the manager try the file, so the log is checked after
        // this call.
        if (progress->ChaptersData()) return "the unreadable save was read";
        if (!log.Contains("Permission denied"))
            return "the reason was not logged: " + ::testing::PrintToString(log.lines());
        // The win stays in memory. Writing it would replace a save whose content the game has
        // never seen.
        progress->SaveCurrentLevel(L::OneStar);
        if (!log.Contains("kept for this run only")) return "the win was not held back";

        std::ostringstream out;
        const int code = ProgressTransfer::Import(offered, out);
        // Code 2 sets an unreadable save apart from bad input, which gives 1, and from a folder in
        // use, which gives 3.
        if (code != 2 || out.str().find("cannot be read (Permission denied)") == std::string::npos)
            return "the import was not refused: " + std::to_string(code) + " " + out.str();
        return {};
    });
    // Restores access before the comparison, which would otherwise fail to read the file when the
    // tests do not run as root.
    fs::permissions(path, fs::perms::owner_read | fs::perms::owner_write);
    EXPECT_EQ(failure, "");
    EXPECT_EQ(Bytes(path), saved) << "a whole chapter of progress is still there";
    EXPECT_TRUE(KeptAside(path).empty()) << "not taken for damage";
}

} // namespace
} // namespace rivulet::game
