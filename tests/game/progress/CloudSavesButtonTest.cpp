// The menu's cloud-saves button and its panel over the real folder backend: the faces for
// each state, a tap that syncs and opens the panel, signing in by walking to a folder and
// using it (the progress lands there), a conflict with another device's save shown on the
// button and in the panel, and the folders the chooser refuses. Also the chooser's walk.
#include "game/widgets/WidgetWorld.h"

#include "engine/core/GameObject.h"
#include "engine/ui/UiButton.h"
#include "engine/ui/UiText.h"
#include "game/progress/CloudSavesButton.h"
#include "game/progress/CloudSavesPanel.h"
#include "game/progress/FolderBrowser.h"
#include "game/progress/JsonHelper.h"
#include "game/progress/PlayGamesScript.h"
#include "game/progress/SaveManager.h"
#include "game/scenes/MenuButtonTemplates.h"
#include "game/services/saved_games/CloudFolderSetting.h"
#include "game/services/saved_games/FolderSavedGames.h"

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <thread>
#include <unistd.h>

using namespace rivulet;
using namespace rivulet::game;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;
namespace fs = std::filesystem;
using L = LevelStateEnum;

namespace {

// HOME points at a scratch home for the object's life, so the chooser starts there.
class ScratchHome {
public:
    explicit ScratchHome(fs::path home) : home_(std::move(home)) {
        // The old value is copied into a string before setenv runs, since the pointer from getenv
        // may not survive the change.
        if (const char* old = std::getenv("HOME")) previous_ = old;
        fs::create_directories(home_);
        setenv("HOME", home_.c_str(), 1);
    }
    // A HOME that was unset before is removed again, not left behind as an empty value, so later
    // tests in the same process see the environment they started with.
    ~ScratchHome() {
        if (previous_)
            setenv("HOME", previous_->c_str(), 1);
        else
            unsetenv("HOME");
    }
    const fs::path& Path() const { return home_; }

private:
    fs::path home_;
    std::optional<std::string> previous_;
};

// Builds the start-up object with the save and cloud components, then the menu button with its
// panel, and hands the tests pointers to them. Tests act through the button, the panel or the
// cloud script, then step frames until the backend has answered.
class CloudSavesButtonTest : public ::testing::Test {
protected:
    CloudSavesButtonTest() {
        // These exist before the panel is built, so the chooser has folders to list. Creating
        // "Nextcloud/Games" also makes its parent, which gives the tests a two-step walk.
        for (const char* folder : {"Documents", "Nextcloud/Games", "music", ".cache"})
            fs::create_directories(home.Path() / folder);
        engine::GameObject* startup = engine::GameObject::Create("Start-up");
        progress = startup->AddComponent<SaveManager>();
        // One chapter with two levels is this computer's progress. The conflict test relies on it
        // being behind the two chapters of the other device.
        progress->SetChaptersData(ChaptersList{{{L::ThreeStars, L::Open}, ""}});
        cloud = startup->AddComponent<PlayGamesScript>();
        engine::GameObject* slot = engine::GameObject::Create("Cloud saves");
        MenuButtonTemplates::BuildCloudSavesButton(*slot);
        button = slot->GetComponent<CloudSavesButton>();
        panel = button->panel.get();
        world.Step();
    }

    // The folder backend works on its own thread: frames go on while its files are written.
    bool WaitFor(const std::function<bool()>& done) {
        // The limit is in wall time because the backend's thread does not follow the simulated
        // clock.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (std::chrono::steady_clock::now() < deadline) {
            // A frame is stepped before the first check, so even a condition that already holds is
            // tested only after one more frame.
            world.Step();
            if (done()) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        return false;
    }
    // The sync time stays above zero after the first sync, so on its own it cannot show that a
    // later one has finished; the count of pending requests covers that.
    bool Synced() const { return cloud->SyncStatus().lastSyncUnixMs > 0 && cloud->PendingRequests() == 0; }
    void TapButton() { world.Tap(world.PixelOf({0.0f, 0.0f, 0.0f})); }
    // Gives the row within the page now shown, or -1 when the name is not on it. The answer goes
    // stale once the chooser changes folder or page, so ask again after each step of the walk.
    int RowOf(const std::string& name) const {
        const auto entries = panel->Browser()->PageEntries();
        const auto found = std::find(entries.begin(), entries.end(), name);
        return found == entries.end() ? -1 : static_cast<int>(found - entries.begin());
    }

    rivulet::testing::WidgetWorld world;
    // Declared after the world because its path comes from the world's data folder. Members are
    // destroyed in reverse, so HOME is restored before the world goes.
    ScratchHome home{world.DataFolder() / "home"};
    SaveManager* progress = nullptr;
    PlayGamesScript* cloud = nullptr;
    CloudSavesButton* button = nullptr;
    CloudSavesPanel* panel = nullptr;
};

TEST_F(CloudSavesButtonTest, ATapSyncsAndOpensThePanelWhichSaysTheProgressStaysHere) {
    EXPECT_FALSE(panel->IsOpen());
    TapButton();
    EXPECT_TRUE(panel->IsOpen());
    ASSERT_TRUE(WaitFor([&] { return Synced(); })) << "the tap signs in and syncs at once";
    EXPECT_EQ(button->ShownFace(), CloudSavesButton::Face::LocalOnly) << "no folder chosen: not signed in";
    EXPECT_EQ(panel->stateText->text, "Not signed in: your progress is kept on this computer only");
    // Only the start of the year is matched, as the time itself comes from the real clock.
    EXPECT_THAT(panel->lastSyncText->text, ::testing::StartsWith("Last synced 20"));
    EXPECT_EQ(panel->attentionText->text, "");
    EXPECT_EQ(panel->Browser()->Current(), home.Path()) << "the chooser starts at home";
}

TEST_F(CloudSavesButtonTest, SigningInWithAFolderPutsTheProgressThereAndTheFaceSaysSynced) {
    TapButton();
    // A missing row would be -1, which the cast below turns into a huge index, so the test stops
    // here first.
    ASSERT_GE(RowOf("Nextcloud"), 0);
    // The first folder is entered through the row's click event and the second by calling
    // EnterRow, so both the wiring and the method are exercised.
    panel->rows[static_cast<size_t>(RowOf("Nextcloud"))]->onClick.Raise();
    panel->EnterRow(RowOf("Games"));
    EXPECT_EQ(panel->folderText->text, (home.Path() / "Nextcloud" / "Games").string());
    panel->UseThisFolder();
    // The tap has already started a sync before the folder was chosen, so Synced alone could hold
    // too early. Waiting for the file as well proves that the progress reached the new folder.
    ASSERT_TRUE(
        WaitFor([&] { return Synced() && fs::exists(home.Path() / "Nextcloud/Games/GPGS.savedgame"); }));
    EXPECT_EQ(CloudFolderSetting::Load(), home.Path() / "Nextcloud" / "Games") << "remembered";
    EXPECT_EQ(button->ShownFace(), CloudSavesButton::Face::Synced) << panel->attentionText->text;
    EXPECT_THAT(panel->stateText->text,
                HasSubstr("Synced with " + (home.Path() / "Nextcloud/Games").string()));

    // Going back to this computer also forgets the stored folder, so the setting loads as empty.
    panel->ThisComputerOnly();
    WaitFor([&] { return Synced(); });
    EXPECT_FALSE(CloudFolderSetting::Load());
    EXPECT_EQ(button->ShownFace(), CloudSavesButton::Face::LocalOnly);
}

// Both devices start from the same file. This one commits first, the kitchen commits over it, and
// the next sync here finds a version it did not write.
TEST_F(CloudSavesButtonTest, AnotherDevicesSaveInTheFolderShowsAsASettledConflict) {
    const fs::path shared = home.Path() / "Nextcloud";
    ASSERT_TRUE(cloud->ChooseFolder(shared));
    ASSERT_TRUE(WaitFor([&] { return Synced() && fs::exists(shared / "GPGS.savedgame"); }));

    // The kitchen computer has played further and saved over what this one last saw.
    FolderSavedGames kitchen({shared, world.DataFolder() / "kitchen-seen", "kitchen-pc",
                              [this](std::function<void()> call) { world.world.Post(std::move(call)); }});
    bool committed = false;
    kitchen.Authenticate([&](bool) {
        // A commit needs the metadata of an open, so the calls are nested. The kitchen has its own
        // record of what it has seen, still empty, so its open meets no conflict and the conflict
        // handler can be null.
        kitchen.OpenWithManualConflictResolution(
            "GPGS", nullptr, [&](SavedGameStatus, const SavedGameMetadata& game) {
                // Two chapters against the one saved here, so the merge adopts the kitchen's
                // progress even though its last chapter holds a single level.
                const ChaptersList further{{{L::ThreeStars, L::ThreeStars}, ""}, {{L::Open}, ""}};
                kitchen.CommitUpdate(game, JsonHelper::ToJson(further),
                                     [&](SavedGameStatus status, const SavedGameMetadata&) {
                                         committed = status == SavedGameStatus::Success;
                                     });
            });
    });
    ASSERT_TRUE(WaitFor([&] { return committed; }));

    TapButton();
    // Synced already holds from the first upload, so the wait also asks for the trouble that only
    // the new sync can report.
    ASSERT_TRUE(
        WaitFor([&] { return cloud->SyncStatus().trouble != PlayGamesScript::Trouble::None && Synced(); }));
    EXPECT_EQ(cloud->SyncStatus().trouble, PlayGamesScript::Trouble::Conflict);
    EXPECT_EQ(button->ShownFace(), CloudSavesButton::Face::Attention);
    EXPECT_EQ(panel->attentionText->text,
              "Progress on kitchen-pc and here differed: kept that one, which reaches further");
    EXPECT_EQ(progress->ChaptersData()->size(), 2u)
        << "the kitchen's progress, which reaches further, is adopted";

    // Nobody else has written since, so this sync finds no conflict and the warning goes away.
    panel->SyncNow();
    ASSERT_TRUE(WaitFor([&] { return Synced(); }));
    EXPECT_EQ(cloud->SyncStatus().trouble, PlayGamesScript::Trouble::None) << "a quiet sync clears it";
    EXPECT_EQ(button->ShownFace(), CloudSavesButton::Face::Synced);
}

TEST_F(CloudSavesButtonTest, AFolderThatCannotHoldTheSavedGamesIsRefusedAndNothingChanges) {
    TapButton();
    for (const fs::path& folder : {fs::path(world.DataFolder() / "saved_games"), fs::path("relative/folder"),
                                   fs::path(home.Path() / "missing")}) {
        // The first folder exists when it is tried, so its refusal cannot come from being missing.
        // The last one is never created.
        fs::create_directories(world.DataFolder() / "saved_games");
        const engine::Result<bool> chosen = cloud->ChooseFolder(folder);
        EXPECT_FALSE(chosen) << folder;
        EXPECT_FALSE(CloudFolderSetting::Load()) << folder;
    }
    // The temporary stream closes at the end of the statement, so the file is on disk before it is
    // checked.
    std::ofstream(home.Path() / "a file") << "not a folder";
    EXPECT_THAT(CloudFolderSetting::Problem(home.Path() / "a file"), HasSubstr("is not a folder"));
    panel->Home();
    ASSERT_TRUE(fs::is_directory(home.Path()));
    // The folder can still be listed and entered but not written to.
    fs::permissions(home.Path() / "Documents", fs::perms::owner_read | fs::perms::owner_exec);
    // A user such as root may write in spite of the permission bits. The refusal could not happen
    // then, so the check is skipped.
    if (::access((home.Path() / "Documents").c_str(), W_OK) != 0) {
        panel->EnterRow(RowOf("Documents"));
        panel->UseThisFolder();
        EXPECT_THAT(panel->attentionText->text, HasSubstr("the game may not write in"));
        EXPECT_FALSE(CloudFolderSetting::Load());
    }
    fs::permissions(home.Path() / "Documents", fs::perms::owner_all);
}

TEST(FolderBrowserTest, ListsVisibleSubfoldersSortedAPageAtATime) {
    rivulet::testing::TestWorld world;
    const fs::path root = world.DataFolder() / "browse";
    // Eleven folders from "Folder a" to "Folder k", with "Zed" and "alpha" below, make 13 entries.
    // The hidden folder and the file are left out, which gives a page of eight and a page of five.
    for (int i = 0; i < 11; ++i)
        fs::create_directories(root / ("Folder " + std::string(1, static_cast<char>('a' + i))));
    fs::create_directories(root / "Zed");
    fs::create_directories(root / "alpha");
    fs::create_directories(root / ".hidden");
    std::ofstream(root / "notes.txt") << "a file, not a folder";

    // Neither part of the path exists, so the browser climbs two levels to reach the root folder.
    FolderBrowser browser(root / "not there" / "either");
    EXPECT_EQ(browser.Current(), root) << "starts at the nearest folder that exists";
    EXPECT_EQ(browser.PageCount(), 2);
    // Sorting ignores case: by plain byte order "alpha" would come last, after "Zed".
    EXPECT_THAT(browser.PageEntries(), ElementsAre("alpha", "Folder a", "Folder b", "Folder c", "Folder d",
                                                   "Folder e", "Folder f", "Folder g"));
    EXPECT_FALSE(browser.PreviousPage());
    EXPECT_TRUE(browser.NextPage());
    EXPECT_THAT(browser.PageEntries(), ElementsAre("Folder h", "Folder i", "Folder j", "Folder k", "Zed"));
    EXPECT_FALSE(browser.NextPage());
    EXPECT_FALSE(browser.Enter("alpha")) << "not on this page";
    // Enter accepts only names listed on the current page, so a relative path cannot be used to
    // climb.
    EXPECT_FALSE(browser.Enter("../.."));
    EXPECT_TRUE(browser.Enter("Zed"));
    EXPECT_EQ(browser.Current(), root / "Zed");
    EXPECT_THAT(browser.PageEntries(), IsEmpty());
    EXPECT_TRUE(browser.Up());
    EXPECT_EQ(browser.Current(), root);
    browser.GoTo("/");
    EXPECT_FALSE(browser.Up()) << "the root has no parent";
}

// The limit counts letters, not bytes, and includes the ellipsis: "…er/öl" is six letters although
// "ö" takes two bytes in UTF-8. A path within the limit comes back unchanged.
TEST(CloudSavesPanelTest, LongPathsKeepTheirEndsWholeLetters) {
    EXPECT_EQ(CloudSavesPanel::Shortened("/home/sam", 20), "/home/sam");
    EXPECT_EQ(CloudSavesPanel::Shortened("/home/sam/Nextcloud/Spiele", 12), "…loud/Spiele");
    EXPECT_EQ(CloudSavesPanel::Shortened("/über/ärger/öl", 6), "…er/öl");
}

} // namespace
