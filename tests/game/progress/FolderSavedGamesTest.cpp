/*
 * Runs two devices against one shared folder to check how saved games are versioned, how conflicts
 * are handed over and which calls are refused. Each device has a private folder besides the shared
 * one, and a conflict arises when the shared version is not the one that device last saw. The
 * backends answer from worker threads by posting to a queue. Blocking helpers start a call, then
 * run that queue on the test's thread until the answer arrives, so each test reads as a plain
 * sequence of steps.
 */
#include "game/services/saved_games/FolderSavedGames.h"

#include "engine/core/AtomicFile.h"
#include "support/TestWorld.h"

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <deque>
#include <mutex>

namespace rivulet::game {
namespace {

namespace fs = std::filesystem;
using Status = SavedGameStatus;

// Stands in for the main loop: the backends post here from their worker threads and the
// test runs what arrived, in order, on its own thread.
class MainLoop {
public:
    // The returned function keeps a pointer to this loop, so the loop must outlive every backend
    // that was given it.
    FolderSavedGames::PostToMainLoop Poster() {
        return [this](std::function<void()> callback) {
            {
                std::lock_guard lock(mutex_);
                posted_.push_back(std::move(callback));
            }
            arrived_.notify_one();
        };
    }

    // Runs posted callbacks until `done` holds; false after two seconds without it.
    bool RunUntil(const std::function<bool()>& done) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(2);
        // The condition is checked before a callback is taken, so nothing runs once it holds.
        // Callbacks still queued are left for the next call.
        while (!done()) {
            std::function<void()> callback;
            {
                std::unique_lock lock(mutex_);
                // The predicate guards against spurious wake-ups and against a post that came
                // before the wait began. False means the deadline passed with the queue still
                // empty.
                if (!arrived_.wait_until(lock, deadline, [this] { return !posted_.empty(); })) return false;
                callback = std::move(posted_.front());
                posted_.pop_front();
            }
            // Runs with the mutex released, because a callback may start another call whose answer
            // is posted here, and the mutex is not recursive.
            callback();
        }
        return true;
    }

private:
    std::mutex mutex_;
    std::condition_variable arrived_;
    std::deque<std::function<void()>> posted_;
};

// The status starts as an error, so a helper that timed out cannot be mistaken for one that
// succeeded.
struct Opened {
    Status status = Status::InternalError;
    SavedGameMetadata game;
};

// Copies of what the conflict handler received, kept so that a test can look at them after the
// open has finished.
struct SeenConflict {
    SavedGameMetadata original;
    std::optional<std::string> originalData;
    SavedGameMetadata unmerged;
    std::optional<std::string> unmergedData;
};

// One device: its backend and blocking helpers over the asynchronous calls.
class Device {
public:
    Device(MainLoop& loop, const fs::path& shared, const fs::path& own, std::string name)
        : loop_(loop), service_({shared, own, std::move(name), loop.Poster()}) {}

    FolderSavedGames& Service() { return service_; }

    bool SignIn() {
        // Empty means no answer yet, which differs from an answer of false. A timeout fails the
        // test and then counts as not signed in.
        std::optional<bool> result;
        service_.Authenticate([&](bool success) { result = success; });
        EXPECT_TRUE(loop_.RunUntil([&] { return result.has_value(); }));
        return result.value_or(false);
    }

    // Opens, resolving a conflict by keeping `keep` (original when unset).
    Opened Open(const std::string& name, std::optional<SeenConflict>* conflict = nullptr,
                bool keepUnmerged = false) {
        std::optional<Opened> opened;
        service_.OpenWithManualConflictResolution(
            name,
            [&](const std::shared_ptr<SavedGameConflictResolver>& resolver, const SavedGameMetadata& original,
                const std::optional<std::string>& originalData, const SavedGameMetadata& unmerged,
                const std::optional<std::string>& unmergedData) {
                // The conflict is recorded only if the handler runs, so an empty optional
                // afterwards tells the caller that there was none.
                if (conflict) *conflict = SeenConflict{original, originalData, unmerged, unmergedData};
                // The open stays unanswered until a side is chosen; the callback below then
                // receives the metadata that was settled on.
                resolver->ChooseMetadata(keepUnmerged ? unmerged : original);
            },
            [&](Status status, const SavedGameMetadata& game) {
                opened = Opened{status, game};
            });
        EXPECT_TRUE(loop_.RunUntil([&] { return opened.has_value(); }));
        return opened.value_or(Opened{});
    }

    std::string Read(const SavedGameMetadata& game) {
        std::optional<std::string> data;
        service_.ReadBinaryData(game, [&](Status status, const std::string& bytes) {
            EXPECT_EQ(status, Status::Success);
            data = bytes;
        });
        EXPECT_TRUE(loop_.RunUntil([&] { return data.has_value(); }));
        return data.value_or("");
    }

    // Returns the metadata of the new version on success. A test must commit from the latest
    // metadata it holds, since an older one is refused once another device has written.
    Opened Commit(const SavedGameMetadata& game, const std::string& data) {
        std::optional<Opened> committed;
        service_.CommitUpdate(game, data, [&](Status status, const SavedGameMetadata& next) {
            committed = Opened{status, next};
        });
        EXPECT_TRUE(loop_.RunUntil([&] { return committed.has_value(); }));
        return committed.value_or(Opened{});
    }

private:
    MainLoop& loop_;
    FolderSavedGames service_;
};

class FolderSavedGamesTest : public ::testing::Test {
protected:
    testing::TestWorld world; // a fresh data folder to hold everything
    // Declared before the devices, so it is destroyed after them and their worker threads never
    // post to a loop that is gone.
    MainLoop loop;
    const fs::path shared = world.DataFolder() / "synced";
    Device laptop{loop, shared, world.DataFolder() / "laptop", "laptop"};
    Device desktop{loop, shared, world.DataFolder() / "desktop", "desktop"};
};

TEST_F(FolderSavedGamesTest, CommitsAreVersionedAndReadBack) {
    ASSERT_TRUE(laptop.SignIn());
    const Opened fresh = laptop.Open("GPGS");
    ASSERT_EQ(fresh.status, Status::Success);
    // A game never committed opens successfully as version 0 with no time or device, and its
    // content reads as empty.
    EXPECT_EQ(fresh.game, (SavedGameMetadata{"GPGS", 0, 0, ""}));
    EXPECT_EQ(laptop.Read(fresh.game), "");

    const Opened first = laptop.Commit(fresh.game, "progress one");
    ASSERT_EQ(first.status, Status::Success);
    EXPECT_EQ(first.game.version, 1);
    EXPECT_EQ(first.game.deviceName, "laptop");
    EXPECT_GT(first.game.modifiedUnixMs, 0);

    const Opened again = laptop.Open("GPGS");
    EXPECT_EQ(again.game, first.game) << "its own commit is no conflict";
    EXPECT_EQ(laptop.Read(again.game), "progress one");
}

// The laptop commits version 1, and the desktop reads it and commits version 2. When the laptop
// opens again, the shared version 2 is the original and its own version 1 is the unmerged side.
TEST_F(FolderSavedGamesTest, OpenHandsBothVersionsOverWhenAnotherWriterCommitted) {
    ASSERT_TRUE(laptop.SignIn());
    ASSERT_TRUE(desktop.SignIn());
    const Opened mine = laptop.Commit(laptop.Open("GPGS").game, "laptop progress");

    const Opened theirs = desktop.Open("GPGS");
    EXPECT_EQ(desktop.Read(theirs.game), "laptop progress")
        << "a device that never read has nothing to conflict with";
    const Opened desktopCommit = desktop.Commit(theirs.game, "desktop progress");
    ASSERT_EQ(desktopCommit.status, Status::Success);

    std::optional<SeenConflict> conflict;
    const Opened reopened = laptop.Open("GPGS", &conflict);
    ASSERT_TRUE(conflict.has_value());
    EXPECT_EQ(conflict->original, desktopCommit.game);
    EXPECT_EQ(conflict->originalData, "desktop progress");
    EXPECT_EQ(conflict->unmerged, mine.game);
    EXPECT_EQ(conflict->unmergedData, "laptop progress");
    EXPECT_EQ(reopened.game, desktopCommit.game);
    EXPECT_EQ(laptop.Read(reopened.game), "desktop progress");
    // Resolving records the kept version as seen, so the same difference is not reported twice.
    EXPECT_EQ(laptop.Open("GPGS").game, desktopCommit.game) << "resolved once, no conflict after";
}

TEST_F(FolderSavedGamesTest, KeepingTheUnmergedVersionMakesItCurrent) {
    ASSERT_TRUE(laptop.SignIn());
    ASSERT_TRUE(desktop.SignIn());
    laptop.Commit(laptop.Open("GPGS").game, "laptop progress");
    const Opened theirs = desktop.Open("GPGS");
    desktop.Read(theirs.game);
    desktop.Commit(theirs.game, "desktop progress");

    const Opened kept = laptop.Open("GPGS", nullptr, true);
    ASSERT_EQ(kept.status, Status::Success);
    // Keeping the unmerged side writes it again as a new version on top: the laptop made 1, the
    // desktop 2, and the choice makes 3.
    EXPECT_EQ(kept.game.version, 3);
    EXPECT_EQ(kept.game.deviceName, "laptop");
    EXPECT_EQ(laptop.Read(kept.game), "laptop progress");

    std::optional<SeenConflict> conflict;
    // The conflict works in the other direction too, since version 3 is newer than the version 2
    // the desktop last saw.
    desktop.Open("GPGS", &conflict);
    ASSERT_TRUE(conflict.has_value()) << "the desktop now sees the laptop's version as the other writer's";
    EXPECT_EQ(conflict->originalData, "laptop progress");
}

TEST_F(FolderSavedGamesTest, CommitOverAnotherWritersVersionIsRefused) {
    ASSERT_TRUE(laptop.SignIn());
    ASSERT_TRUE(desktop.SignIn());
    const Opened laptopOpen = laptop.Open("GPGS");
    desktop.Commit(desktop.Open("GPGS").game, "desktop progress");

    // The laptop opened at version 0 and the desktop has since made version 1, so the laptop's
    // base is out of date. The commit is refused and the desktop's content stays.
    EXPECT_EQ(laptop.Commit(laptopOpen.game, "laptop progress").status, Status::Conflict);
    const Opened now = desktop.Open("GPGS");
    EXPECT_EQ(desktop.Read(now.game), "desktop progress");
}

TEST_F(FolderSavedGamesTest, RefusesBadNamesAndCallsBeforeSignIn) {
    EXPECT_EQ(laptop.Open("GPGS").status, Status::AuthenticationError);
    ASSERT_TRUE(laptop.SignIn());
    for (const char* name : {"../escape", "", "a/b", "name.with.dots"})
        EXPECT_EQ(laptop.Open(name).status, Status::BadInput) << name;
    // Version 7 was never given out by an open here, so the call counts as bad input and not as a
    // conflict.
    EXPECT_EQ(laptop.Commit(SavedGameMetadata{"GPGS", 7, 0, ""}, "never opened").status, Status::BadInput);
    // From the shared folder, "../escape" would land in the data folder, so that is where a stray
    // file would show up.
    EXPECT_FALSE(fs::exists(world.DataFolder() / "escape.savedgame"));
}

TEST_F(FolderSavedGamesTest, DamagedSavedGameIsKeptAsideAndReadsAsNeverCommitted) {
    ASSERT_TRUE(laptop.SignIn());
    // The text is valid JSON, but its version is a string where a number is expected, so damage
    // covers wrong types as well as broken syntax.
    ASSERT_TRUE(engine::AtomicFile::Write(shared / "GPGS.savedgame", "{\"version\":\"three\"}"));
    const Opened opened = laptop.Open("GPGS");
    ASSERT_EQ(opened.status, Status::Success);
    EXPECT_EQ(opened.game.version, 0);
    bool kept = false;
    // Only the start of the name is matched, so the test does not depend on what follows the
    // "bad-" mark.
    for (const auto& entry : fs::directory_iterator(shared))
        kept |= entry.path().filename().string().starts_with("GPGS.savedgame.bad-");
    EXPECT_TRUE(kept);
}

} // namespace
} // namespace rivulet::game
