// What a hostile or careless hand can leave in the data folder: links planted where a write
// will go, FIFOs and folders in a file's place, files far too large, and temporaries of
// processes killed in the middle of a write. None of them may hang the game, redirect a
// write or pile up.
#include "engine/core/AtomicFile.h"
#include "engine/core/DataFolder.h"
#include "engine/core/FileRead.h"
#include "engine/core/Log.h"
#include "engine/core/PersistentKeys.h"

#include <csignal>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace rivulet::engine;
namespace fs = std::filesystem;

namespace {

class HostileFilesTest : public ::testing::Test {
protected:
    // The process id and test name keep parallel runs apart, and clearing the folder first removes
    // leftovers from an earlier process with the same id. The keys are reloaded after the folder
    // is set, so values held from a previous test are not carried over.
    void SetUp() override {
        folder =
            fs::temp_directory_path() / ("rivulet-hostile-" + std::to_string(::getpid()) + "-" +
                                         ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(folder);
        fs::create_directories(folder);
        DataFolder::Set(folder);
        PersistentKeys::Reload();
    }
    // The crash switch outlasts a single test, so it is cleared here even if the test failed
    // midway. Reloading after the folder is gone drops this test's keys.
    void TearDown() override {
        AtomicFile::SetCrashBeforeRenameForTest(false);
        fs::remove_all(folder);
        PersistentKeys::Reload();
    }

    // Asks AtomicFile which names are temporaries, so the tests count by the same rule that the
    // cleanup goes by.
    std::vector<std::string> Temporaries() const {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(folder))
            if (AtomicFile::IsTemporaryName(entry.path().filename().string()))
                names.push_back(entry.path().filename().string());
        return names;
    }

    // Follows links and gives an empty string when the file cannot be opened.
    static std::string Text(const fs::path& file) {
        std::ifstream in(file);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }

    fs::path folder;
};

TEST_F(HostileFilesTest, LinksPlantedWhereAWriteGoesNeverRedirectIt) {
    const fs::path victim = folder / "victim.txt";
    // The stream is a temporary that closes at the end of the statement, so the text is on disk
    // before the links are made.
    std::ofstream(victim) << "precious";
    // Every name the old scheme would have used, and the target itself, point at the victim.
    fs::create_symlink(victim, folder / ("keys.json.tmp-" + std::to_string(::getpid())));
    // Opening this name for writing would follow the link and truncate the victim. A rename onto
    // it replaces the link itself.
    fs::create_symlink(victim, folder / "keys.json");

    ASSERT_TRUE(PersistentKeys::SetInt("sound", 0));
    EXPECT_EQ(Text(victim), "precious") << "the link's target is untouched";
    EXPECT_FALSE(fs::is_symlink(folder / "keys.json")) << "the rename replaced the link";
    // Forces the next read to come from the disk. The default of 1 differs from the stored 0, so a
    // lost write would show.
    PersistentKeys::Reload();
    EXPECT_EQ(PersistentKeys::GetInt("sound", 1), 0);
}

TEST_F(HostileFilesTest, SpecialFilesAreRefusedAtOnceWithWhatTheyAre) {
    // Nothing ever opens this FIFO for writing, so an ordinary blocking open for reading would
    // wait forever.
    ASSERT_EQ(::mkfifo((folder / "fifo").c_str(), 0644), 0);
    fs::create_directories(folder / "folder");
    std::ofstream(folder / "big") << std::string(2000, 'x');
    std::ofstream(folder / "small") << "ok";
    struct Case {
        fs::path path;
        FileRead::Status status;
        std::string reason;
    };
    for (const Case& c : {
             Case{folder / "fifo", FileRead::Status::NotAFile, "is a FIFO, not a regular file"},
             Case{folder / "folder", FileRead::Status::NotAFile, "is a folder, not a regular file"},
             Case{"/dev/zero", FileRead::Status::NotAFile, "is a character device, not a regular file"},
             Case{folder / "big", FileRead::Status::TooLarge,
                  "is 2000 bytes, more than the 1000 a test file may be"},
             Case{folder / "absent", FileRead::Status::Missing, "does not exist"},
             Case{folder / "small", FileRead::Status::Read, ""},
         }) {
        // The limit and the wording passed here both appear in the reason: the 2000-byte file is
        // refused against 1000 bytes for "a test file".
        const FileRead read = FileRead::Of(c.path, 1000, "a test file");
        EXPECT_EQ(read.status, c.status) << c.path;
        EXPECT_EQ(read.reason, c.reason) << c.path;
    }
}

TEST_F(HostileFilesTest, AFifoInPlaceOfTheSettingsIsReportedAndLeftAlone) {
    ASSERT_EQ(::mkfifo((folder / "keys.json").c_str(), 0644), 0);
    LogCapture log;
    EXPECT_EQ(PersistentKeys::GetInt("sound", 1), 1) << "defaults, without waiting for a writer";
    EXPECT_TRUE(log.Contains("keys.json: is a FIFO, not a regular file"))
        << ::testing::PrintToString(log.lines());
    EXPECT_FALSE(PersistentKeys::SetInt("sound", 0)) << "nothing is written over what we could not read";
    struct stat info {};
    // lstat looks at the entry itself, without opening it or following a link, so the check cannot
    // block on the FIFO.
    ASSERT_EQ(::lstat((folder / "keys.json").c_str(), &info), 0);
    EXPECT_TRUE(S_ISFIFO(info.st_mode));
}

TEST_F(HostileFilesTest, AnOversizedSettingsFileIsKeptAsideWithItsSizeInTheMessage) {
    // The text around the padding is 12 characters long, 11 before the spaces and the closing
    // brace, hence the limit plus 12 in the message. Spaces are legal there in JSON, so the size
    // is the only reason to refuse the file.
    std::ofstream(folder / "keys.json")
        << "{\"sound\": 0" << std::string(PersistentKeys::kMaxFileBytes, ' ') << "}";
    LogCapture log;
    EXPECT_EQ(PersistentKeys::GetInt("sound", 1), 1);
    EXPECT_TRUE(log.Contains("(it is " + std::to_string(PersistentKeys::kMaxFileBytes + 12) +
                             " bytes, more than the 65536 a settings file may be)"))
        << ::testing::PrintToString(log.lines());
    EXPECT_FALSE(fs::exists(folder / "keys.json")) << "moved aside, not lost";
}

TEST_F(HostileFilesTest, TemporariesOfKilledWritesAreRemovedAtTheNextStart) {
    std::ofstream(folder / "keys.json") << "{\"sound\": 0}";
    constexpr int kKilledWrites = 50;
    for (int i = 0; i < kKilledWrites; ++i) {
        // Each round uses a process of its own, so every temporary left behind carries the id of a
        // process that has since died.
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        // The switch is set in the child's copy of memory only, so the parent's own writes are
        // unaffected. The kill also keeps the child from running on into the rest of the test.
        if (child == 0) {
            // The temporary is written and flushed; the process dies before the rename.
            AtomicFile::SetCrashBeforeRenameForTest(true);
            AtomicFile::Write(folder / "keys.json", "{\"sound\": 1}");
            ::raise(SIGKILL);
        }
        // Waiting reaps the child. Until then it would remain as a zombie whose id still counts as
        // an existing process, and its temporary could pass for one in use.
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status));
    }
    // A temporary of a process that is still running is its business.
    const std::string alive = "keys.json.tmp-" + std::to_string(::getppid()) + "-abcdEFGH";
    // The parent of this test process is still running, so a temporary with its id must survive
    // the cleanup.
    std::ofstream(folder / alive) << "in progress";
    ASSERT_EQ(Temporaries().size(), kKilledWrites + 1u);

    EXPECT_EQ(AtomicFile::RemoveStaleTemporaries(folder), kKilledWrites);
    EXPECT_EQ(Temporaries(), std::vector<std::string>{alive});
    // No child got as far as the rename, so the settings keep their first value and never show the
    // 1 that was being written.
    EXPECT_EQ(Text(folder / "keys.json"), "{\"sound\": 0}");
}

} // namespace
