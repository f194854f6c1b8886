// The settings panel in the running game: opened from the menu's cog with the keyboard,
// worked with the keys and closed by back without leaving the menu; every choice kept in the
// key store; the language over the device's, remembered for the next start; reminders set
// up beside the game; where the platform hands files to the player, progress exported and
// imported by file.

#include "game/flow/RealGame.h"

#include "engine/app/Application.h"
#include "engine/core/FileExchange.h"
#include "engine/core/GameObject.h"
#include "engine/core/PersistentKeys.h"
#include "engine/input/Keys.h"
#include "engine/render/Screen.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/UiButton.h"
#include "engine/ui/UiText.h"
#include "game/audio/MusicButton.h"
#include "game/audio/SoundManager.h"
#include "game/core/PlayerSettings.h"
#include "game/keyboard/MenuFocus.h"
#include "game/keyboard/Navigation.h"
#include "game/keyboard/PanelFocus.h"
#include "game/progress/CloudSavesPanel.h"
#include "game/progress/ProgressTransfer.h"
#include "game/services/LocalizationManager.h"
#include "game/services/analytics/AnalyticsConsent.h"
#include "game/services/localisation/LanguageManager.h"
#include "game/settings/SettingsButton.h"
#include "game/settings/SettingsPanel.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

namespace {

using namespace rivulet;
using namespace rivulet::game;
namespace Keys = engine::Keys;
using Choice = SettingsPanel::Choice;

// GoogleTest builds a new fixture for each test, so every test here starts from its own booted
// game. Screen size, fullscreen and language are set through static calls or a singleton, outside
// `run`, which is why the destructor puts the last two back by hand.
class SettingsPanelTest : public ::testing::Test {
protected:
    // A constructor cannot use ASSERT_TRUE, because that macro returns from the function. A failed
    // boot is therefore only recorded and the test body still runs. The panel is looked up here
    // before any test has opened it.
    SettingsPanelTest() {
        engine::Screen::SetSize({1280, 720});
        EXPECT_TRUE(run.Boot());
        panel = run.install.world.FindObjectOfType<SettingsPanel>(true);
    }
    // Runs while `run` is still alive, since members are destroyed after this body. Without the
    // reset, a test that ends in "de" or in fullscreen would hand that state to the next one, and
    // the language test asserts that it begins in "en".
    ~SettingsPanelTest() override {
        engine::Application::SetFullscreen(false);
        LanguageManager::Instance().ChangeLanguage(LanguageManager::kDefaultLanguage);
    }

    // One key down followed by one frame, in which the game handles it. No key up is sent, so
    // repeated calls with the same key, such as the run of Tabs, count as separate presses.
    void Press(int key) {
        run.input.KeyDown({key});
        run.Step();
    }
    // Rows are looked up by the number of the choice, so the panel must keep its rows in the order
    // of the Choice enum. at() throws on a missing row instead of reading past the end.
    std::string ValueOf(Choice choice) const {
        return panel->rows.at(static_cast<size_t>(choice)).value->text;
    }

    // Declared before the pointer below, which does not own the panel: it points into this game's
    // world and is valid only as long as `run` lives.
    rivulet::testing::RealGame run;
    SettingsPanel* panel = nullptr;
};

TEST_F(SettingsPanelTest, TheCogOpensThePanelToTheKeysAndBackClosesItOverTheMenu) {
    ASSERT_NE(panel, nullptr);
    auto& menu = *run.install.world.FindObjectOfType<MenuFocus>();
    const engine::GameObject* cog = run.install.world.FindObjectOfType<SettingsButton>()->gameObject;
    Press(Keys::Left); // shows the ring
    // The limit of 30 presses ends the search if Tab never reaches the cog, so the assertion below
    // fails instead of the test hanging. No Tab is sent if the cog already has the focus.
    for (int presses = 0; presses < 30 && menu.Focused() != cog; ++presses)
        Press(Keys::Tab);
    ASSERT_EQ(menu.Focused(), cog) << "the cog takes the focus";
    Press(Keys::Enter);
    run.Step();
    ASSERT_TRUE(panel->IsOpen());

    const auto& keys = *panel->gameObject->GetComponent<PanelFocus>();
    run.Step();
    // Compares addresses: the scope on top must be this panel's own PanelFocus, so that keys no
    // longer go to the menu beneath it.
    ASSERT_EQ(FocusScope::Top(run.install.world), &keys);
    EXPECT_TRUE(keys.RingShown()) << "the keyboard is in use: the ring shows at once";
    EXPECT_EQ(keys.Focused(), panel->rows.front().button->gameObject);
    // The focus starts on row 0 and each Down moves one row, so a choice numbered n takes n
    // presses: for 3 the focus goes 0, 1, 2, 3.
    for (int row = 0; row < static_cast<int>(Choice::ReducedMotion); ++row)
        Press(Keys::Down);
    ASSERT_EQ(keys.Focused(), panel->rows[static_cast<size_t>(Choice::ReducedMotion)].button->gameObject);
    Press(Keys::Space);
    run.Step();
    EXPECT_TRUE(PlayerSettings::ReducedMotion());
    EXPECT_EQ(ValueOf(Choice::ReducedMotion), "On");

    run.PressBack();
    EXPECT_FALSE(panel->IsOpen());
    EXPECT_FALSE(engine::Application::QuitRequested()) << "back closed the panel, the menu stays";
    EXPECT_EQ(run.ActiveScene(), Tags::SCENE_MENU);
    EXPECT_EQ(FocusScope::Top(run.install.world), &menu);
}

TEST_F(SettingsPanelTest, EveryChoiceIsKeptInTheKeyStore) {
    panel->Open();
    struct Case {
        Choice choice;
        const char* key;
        int stored; // after one change from a fresh install
    };
    // Sound and music start on, so one change stores 0; the other four start off and store 1.
    // Language and reminders have tests of their own below.
    const Case cases[] = {
        {Choice::Sound, "sound", 0},
        {Choice::Music, "music", 0},
        {Choice::Fullscreen, PlayerSettings::kFullscreenKey, 1},
        {Choice::ReducedMotion, PlayerSettings::kReducedMotionKey, 1},
        {Choice::ColourSafe, PlayerSettings::kColourBlindSafeKey, 1},
        {Choice::Analytics, AnalyticsConsent::kKey, 1},
    };
    for (const Case& c : cases) {
        // Read before the change, so that the check further down proves a flip and not just a
        // final value.
        const bool before = SettingsPanel::IsOn(c.choice);
        panel->Change(c.choice);
        engine::PersistentKeys::Reload(); // as the next start reads them
        // The fallback of -1 tells a key that was never written from one stored as 0, which is the
        // expected value for sound and music.
        EXPECT_EQ(engine::PersistentKeys::GetInt(c.key, -1), c.stored) << c.key;
        EXPECT_NE(SettingsPanel::IsOn(c.choice), before) << c.key;
        EXPECT_EQ(ValueOf(c.choice), c.stored == 1 ? "On" : "Off") << c.key;
    }
    EXPECT_TRUE(engine::Application::IsFullscreen()) << "the window is asked for fullscreen";
    // By now the loop has switched both sound and music off, and the speaker in the menu must have
    // followed without being touched itself.
    const MusicButton* speaker = run.install.world.FindObjectOfType<MusicButton>();
    ASSERT_NE(speaker, nullptr);
    EXPECT_EQ(speaker->normalRenderer->GetSprite(), speaker->sprites[2])
        << "the menu's speaker shows sound off";
}

TEST_F(SettingsPanelTest, ASwitchChangedElsewhereShowsAtOnce) {
    // F11, or a page's Escape leaving full screen, changes the switch under the open panel.
    panel->Open();
    ASSERT_EQ(ValueOf(Choice::Fullscreen), "Off");
    // No frame is stepped between this call and the check, so the row's text has to change within
    // the call itself.
    PlayerSettings::SetFullscreen(true);
    EXPECT_EQ(ValueOf(Choice::Fullscreen), "On");
    panel->Close();
    PlayerSettings::SetFullscreen(false);
    EXPECT_EQ(ValueOf(Choice::Fullscreen), "On") << "a closed panel listens to nothing";
    // Opening reads the settings afresh, which replaces the "On" left over from before the panel
    // was closed.
    panel->Open();
    EXPECT_EQ(ValueOf(Choice::Fullscreen), "Off");
}

TEST_F(SettingsPanelTest, TheLanguageChosenOverridesTheDevicesAndIsRememberedForTheNextStart) {
    panel->Open();
    ASSERT_EQ(LanguageManager::Instance().CurrentLanguage(), "en");
    EXPECT_EQ(ValueOf(Choice::Language), "English (system)");
    panel->Change(Choice::Language);
    EXPECT_EQ(LanguageManager::Instance().CurrentLanguage(), "de");
    EXPECT_EQ(ValueOf(Choice::Language), "Deutsch");
    EXPECT_EQ(ValueOf(Choice::Sound), "An") << "the panel speaks the new language at once";
    // The two letters of the language code are packed into one integer, the first in the high
    // byte: 'd' is 0x64 and 'e' is 0x65, giving 0x6465.
    EXPECT_EQ(engine::PersistentKeys::GetInt(LocalizationManager::kLanguageKey), 0x6465);

    // The next start takes the choice over the device's language.
    engine::PersistentKeys::Reload();
    // Puts the running language back without touching the stored choice, so the "de" expected
    // below can only come from the new LocalizationManager reading the key.
    LanguageManager::Instance().ChangeLanguage("en");
    engine::GameObject::Create("Next start")->AddComponent<LocalizationManager>();
    run.Step();
    EXPECT_EQ(LanguageManager::Instance().CurrentLanguage(), "de");

    // Round the shipped languages and back to the device's.
    const size_t languages = SettingsPanel::LanguageChoices().size();
    // One change has been made already, so size - 1 more complete the circle. With three choices,
    // counting the device's own, the first change went from 0 to 1 and two more go to 2 and back
    // to 0.
    for (size_t step = 1; step < languages; ++step)
        panel->Change(Choice::Language);
    EXPECT_EQ(LocalizationManager::ChosenLanguage(), "");
    // Following the device is stored as an explicit 0; the fallback of -1 would show up if the key
    // were missing instead.
    EXPECT_EQ(engine::PersistentKeys::GetInt(LocalizationManager::kLanguageKey, -1), 0);
    EXPECT_EQ(LanguageManager::Instance().CurrentLanguage(), "en");
}

TEST_F(SettingsPanelTest, RemindersAreSetUpBesideTheGameAndAFailureIsSaid) {
    const std::filesystem::path units = run.install.DataFolder() / "units";
    // Held by shared pointer because the panel keeps the lambda after this function's locals are
    // gone, and so that the test can redirect the folder later without replacing the lambda. The
    // counter is atomic as the setup works on another thread.
    auto folder = std::make_shared<std::filesystem::path>(units);
    auto calls = std::make_shared<std::atomic<int>>(0);
    panel->reminderSetup = [folder, calls] {
        ReminderTimer::Setup setup;
        setup.unitFolder = *folder;
        setup.executable = "/opt/games/rivulet";
        setup.dataFolder = "/home/sam/.local/share/rivulet";
        // Stands in for the real command: it counts the call and reports success, so the test
        // changes no timers on the machine running it.
        setup.systemctl = [calls](const std::vector<std::string>&) {
            ++*calls;
            return true;
        };
        return setup;
    };
    panel->Open();
    // The timer is set up on a thread of its own: frames go on meanwhile, however long the
    // machine takes to get to it.
    const auto settle = [&] {
        // A setup that never finishes makes settle() return false after 20 seconds, which fails
        // the calling assertion instead of blocking the run.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (panel->RemindersBusy() && std::chrono::steady_clock::now() < deadline) {
            run.Step();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return !panel->RemindersBusy();
    };

    panel->Change(Choice::Reminders);
    ASSERT_TRUE(settle());
    EXPECT_TRUE(ReminderTimer::OptedIn());
    EXPECT_TRUE(std::filesystem::exists(units / ReminderTimer::kTimerName));
    EXPECT_EQ(ValueOf(Choice::Reminders), "On");
    EXPECT_GT(calls->load(), 0);

    panel->Change(Choice::Reminders);
    ASSERT_TRUE(settle());
    EXPECT_FALSE(ReminderTimer::OptedIn());
    EXPECT_FALSE(std::filesystem::exists(units / ReminderTimer::kTimerName));

    // A unit folder that cannot be made: a file stands where its parent would be.
    std::ofstream(run.install.DataFolder() / "blocked") << "a file";
    *folder = run.install.DataFolder() / "blocked" / "systemd";
    // Reminders are off again at this point, so this change is an opt-in. No directory can be
    // created beneath a regular file, so the setup must fail. The folder was redirected only after
    // settle() had reported the previous work done.
    panel->Change(Choice::Reminders);
    ASSERT_TRUE(settle());
    EXPECT_FALSE(ReminderTimer::OptedIn()) << "an opt-in that could not be set up is none";
    EXPECT_EQ(ValueOf(Choice::Reminders), "Off");
    EXPECT_THAT(panel->statusText->text, ::testing::HasSubstr("could not be set up"));
}

TEST_F(SettingsPanelTest, TheCloudSavesRowOpensTheirPanel) {
    ASSERT_TRUE(panel->cloudSaves);
    panel->Open();
    panel->OpenCloudSaves();
    // Opening the cloud saves closes the settings panel, so the single back press below has just
    // one panel to close.
    EXPECT_FALSE(panel->IsOpen());
    EXPECT_TRUE(panel->cloudSaves->IsOpen());
    run.PressBack();
    EXPECT_FALSE(panel->cloudSaves->IsOpen()) << "back closes it too";
    EXPECT_FALSE(engine::Application::QuitRequested());
}

// A platform with a file exchange (a page): the cloud-saves row gives way to the progress
// file's, and progress goes out and comes in through the files the player hands over.
class SettingsProgressFileTest : public ::testing::Test {
protected:
    // The exchange is installed before the boot, so the whole start-up already runs on a platform
    // that can hand files over.
    SettingsProgressFileTest() {
        engine::FileExchange::Install(exchange);
        engine::Screen::SetSize({1280, 720});
        EXPECT_TRUE(run.Boot());
        panel = run.install.world.FindObjectOfType<SettingsPanel>(true);
    }
    // The installed exchange is global; left in place, it would make later tests run as if on such
    // a platform too.
    ~SettingsProgressFileTest() override { engine::FileExchange::Install(nullptr); }

    // Searches the text of the whole world, not just this panel, so a false result means that no
    // line anywhere reads exactly so.
    bool PanelSays(const std::string& text) const {
        for (const engine::UiText* line : run.install.world.FindObjectsOfType<engine::UiText>(true))
            if (line->text == text) return true;
        return false;
    }
    // Export returns 0 on success. Any other result becomes an empty string, which the test reads
    // as "no progress to hand over"; the error text is dropped.
    std::string Progress() const {
        std::ostringstream out, err;
        return game::ProgressTransfer::Export(out, err) == 0 ? out.str() : std::string();
    }
    // The recording exchange plays the player's part: the name and bytes must be set before
    // ImportProgress asks for a file.
    void Import(const std::string& name, const std::string& bytes) {
        exchange->nextName = name;
        exchange->nextBytes = bytes;
        panel->ImportProgress();
    }

    // Declared before `run`, so it is created first and destroyed last, outliving the game that
    // uses it.
    std::shared_ptr<engine::RecordingFileExchange> exchange =
        std::make_shared<engine::RecordingFileExchange>();
    rivulet::testing::RealGame run;
    SettingsPanel* panel = nullptr;
};

TEST_F(SettingsProgressFileTest, ProgressGoesOutAndComesInByFile) {
    ASSERT_NE(panel, nullptr);
    panel->Open();
    EXPECT_TRUE(PanelSays("Progress file"));
    EXPECT_FALSE(PanelSays("Cloud saves")) << "a platform that hands files over keeps no synced folder";

    // A returning player's install that has won nothing yet has no save to hand over.
    const std::string before = Progress();
    ASSERT_EQ(before, "");
    panel->ExportProgress();
    EXPECT_TRUE(exchange->offered.empty());
    EXPECT_EQ(panel->statusText->text, "There is no progress to export yet");

    // Well-formed JSON that even has the "Items" key, but with a string where a list belongs:
    // parsing alone must not be enough to accept a file.
    Import("notes.json", R"({"Items": "a shopping list"})");
    EXPECT_EQ(panel->statusText->text, "That file is not progress of this game");
    EXPECT_EQ(Progress(), before) << "a file that is not progress changes nothing";

    Import("", ""); // the player cancels the file picker
    EXPECT_EQ(panel->statusText->text, "That file is not progress of this game");

    // One chapter with five level states, which reaches further than an install with no progress
    // at all, so the import must take it over.
    Import("further.json", R"({"Items":[{"LevelsState":[0,0,0,0,-1],"name":""}]})");
    EXPECT_EQ(panel->statusText->text, "File read: the progress that reaches further is kept");
    EXPECT_THAT(Progress(), ::testing::HasSubstr("[0,0,0,0,-1]"));

    panel->ExportProgress();
    // Exactly one offer also confirms that the refused export at the start added none.
    ASSERT_EQ(exchange->offered.size(), 1u);
    EXPECT_EQ(exchange->offered[0].fileName, "rivulet-progress.json");
    EXPECT_EQ(exchange->offered[0].mimeType, "application/json");
    EXPECT_EQ(exchange->offered[0].text, Progress()) << "the download is the progress as exported";
    // A successful export clears the line, which still held the message from the import.
    EXPECT_EQ(panel->statusText->text, "");
}

} // namespace
