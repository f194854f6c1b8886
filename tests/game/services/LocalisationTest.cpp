/*
 * Checks translations from the file format up to the text on screen. Catalogue text is parsed on
 * its own first, then whole folders are loaded into the LanguageManager, and last the components
 * pick a language from the device and show it in a TextMesh. The manager is shared by the tests,
 * so the folder loaded last stays in force: the test that loads a temporary folder puts the
 * shipped one back at its end. A device language has to be overridden before the
 * LocalizationManager starts, because the choice is made then.
 */
#include "engine/core/DeviceLocale.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/render/TextMesh.h"
#include "game/services/LocalizationManager.h"
#include "game/services/LocalizedTextMesh.h"
#include "game/services/StringExtensions.h"
#include "game/services/localisation/PoCatalog.h"
#include "support/TestWorld.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace rivulet;
using namespace rivulet::game;

namespace {

// The entry with the empty msgid is the header: it supplies the language and is not listed as a
// key. "Le" and "vel" join into one value with nothing between them, and an entry with an empty
// msgstr is left out, so two keys remain.
TEST(PoCatalogTest, ReadsEntriesContinuationsEscapesAndTheHeaderLanguage) {
    const auto catalog = PoCatalog::Parse(R"(# comment
msgid ""
msgstr ""
"Language: de\n"

msgid "Level"
msgstr "Le"
"vel"

msgid "Quote"
msgstr "say \"hi\"\tnow\n"

msgid "Untranslated"
msgstr ""
)",
                                          "de.po");
    ASSERT_TRUE(catalog) << catalog.error().message;
    EXPECT_EQ(catalog.value().Language(), "de");
    EXPECT_EQ(*catalog.value().Find("Level"), "Level");
    EXPECT_EQ(*catalog.value().Find("Quote"), "say \"hi\"\tnow\n");
    EXPECT_FALSE(catalog.value().Has("Untranslated"));
    EXPECT_EQ(catalog.value().Keys(), (std::vector<std::string>{"Level", "Quote"}));
}

TEST(PoCatalogTest, MalformedFilesNameTheLineAndTheFault) {
    struct Case {
        const char* text;
        const char* error;
    };
    for (const Case& c : {
             Case{"msgid \"A\"\n", "x.po:1: an entry needs both msgid and msgstr"},
             Case{"msgid \"A\"\nmsgstr \"1\"\n\nmsgid \"A\"\nmsgstr \"2\"\n",
                  "x.po:4: the key \"A\" is defined twice"},
             Case{"msgid \"A\nmsgstr \"1\"\n", "x.po:1: expected a quoted string"},
             Case{"msgid \"A\"\nmsgstr \"bad \\q\"\n", "x.po:2: unknown escape \\q"},
             Case{"\"orphan\"\n", "x.po:1: a string continues nothing"},
             Case{"hello\n", "x.po:1: unknown line"},
         }) {
        const auto catalog = PoCatalog::Parse(c.text, "x.po");
        ASSERT_FALSE(catalog) << c.text;
        EXPECT_EQ(catalog.error().message, c.error);
    }
}

TEST(LanguageFilesTest, AFifoOrAnOversizedFileIsSkippedWithWhatItIsAndTheOthersLoad) {
    // The process id keeps test runs that go on at the same time out of each other's folder.
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("rivulet-lang-" + std::to_string(::getpid()));
    // mkfifo fails on a path that exists, so leftovers of an earlier run must go first.
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    std::ofstream(folder / "en.po") << "msgid \"Level\"\nmsgstr \"Level\"\n";
    // Opening a FIFO for reading normally waits until something opens it for writing, so a loader
    // that simply opened this one would hang the test.
    ASSERT_EQ(::mkfifo((folder / "de.po").c_str(), 0644), 0);
    // One byte over the limit, and nothing but a comment line, so the size alone is the reason to
    // skip it.
    std::ofstream(folder / "fr.po") << std::string(LanguageManager::kMaxFileBytes + 1, '#');
    engine::LogCapture log;
    LanguageManager& manager = LanguageManager::LoadFrom(folder);
    std::filesystem::remove_all(folder);
    EXPECT_EQ(manager.GetSupportedLanguages(), std::vector<std::string>{"en"});
    EXPECT_TRUE(log.Contains("de.po: is a FIFO, not a regular file"))
        << ::testing::PrintToString(log.lines());
    EXPECT_TRUE(log.Contains("fr.po: is 1048577 bytes, more than the 1048576 a translation file may be"))
        << ::testing::PrintToString(log.lines());
    LanguageManager::LoadFrom(engine::Resources::Root().parent_path() / "lang");
}

TEST(ShippedLanguagesTest, EveryLanguageHasEveryKeyOfTheDefault) {
    LanguageManager& manager = LanguageManager::LoadFrom(engine::Resources::Root().parent_path() / "lang");
    const auto languages = manager.GetSupportedLanguages();
    EXPECT_EQ(languages, (std::vector<std::string>{"de", "en", "es", "fr", "pt", "ru"}));
    ASSERT_TRUE(manager.ChangeLanguage("en"));
    auto english = manager.GetAllKeys();
    std::sort(english.begin(), english.end());
    for (const char* required : {"GameWin0", "GameWin6", "GameLoose", "Level", "RminderNotification"})
        EXPECT_TRUE(std::binary_search(english.begin(), english.end(), required)) << required;
    // Both lists are sorted, so the comparison ignores file order but fails on a missing key and
    // on an extra one alike.
    for (const std::string& language : languages) {
        ASSERT_TRUE(manager.ChangeLanguage(language));
        auto keys = manager.GetAllKeys();
        std::sort(keys.begin(), keys.end());
        EXPECT_EQ(keys, english) << language;
    }
}

class LocalizationManagerTest : public ::testing::Test {
protected:
    void SetUp() override { LanguageManager::LoadFrom(engine::Resources::Root().parent_path() / "lang"); }
    // The override does not belong to the test's world, so it is cleared here to keep one test's
    // device language from reaching the next.
    void TearDown() override { engine::DeviceLocale::SetOverrideForTest({}); }

    LocalizationManager* StartManager() {
        auto* manager = engine::GameObject::Create("Localisation")->AddComponent<LocalizationManager>();
        test.Step();
        return manager;
    }
    rivulet::testing::TestWorld test;
};

// The shipped languages hold no pt-br, so the region is dropped and pt is taken, ahead of the en
// that comes next in the device's list.
TEST_F(LocalizationManagerTest, DeviceLanguageIsChosenAtStartWithRegionFallback) {
    engine::DeviceLocale::SetOverrideForTest({"pt-br", "en"});
    StartManager();
    EXPECT_EQ(LanguageManager::Instance().CurrentLanguage(), "pt");
    EXPECT_EQ(StringExtensions::Localize("Level"), "Nível");
}

TEST_F(LocalizationManagerTest, UnsupportedDeviceLanguageKeepsTheDefault) {
    engine::DeviceLocale::SetOverrideForTest({"ja-jp"});
    engine::LogCapture log;
    int changes = 0;
    const auto id =
        LanguageManager::Instance().OnChangeLanguage.Subscribe([&](LanguageManager*) { ++changes; });
    LocalizationManager* manager = StartManager();
    // The handler holds a reference to the local counter and the manager outlives this test, so it
    // must not stay subscribed.
    LanguageManager::Instance().OnChangeLanguage.Unsubscribe(id);
    EXPECT_EQ(changes, 0);
    EXPECT_EQ(LanguageManager::Instance().CurrentLanguage(), "en");
    EXPECT_TRUE(
        log.Contains("The device language is not available in the current application. Loading default."));
    EXPECT_FALSE(manager->currentLanguageKeys.empty());
}

TEST_F(LocalizationManagerTest, TextMeshFollowsTheLanguageAndShowsAMissingKeyAsItself) {
    engine::DeviceLocale::SetOverrideForTest({"en"});
    StartManager();
    engine::GameObject* label = engine::GameObject::Create("label");
    auto* text = label->AddComponent<engine::TextMesh>();
    auto* localized = label->AddComponent<LocalizedTextMesh>();
    localized->localizedKey = "Back";
    test.Step();
    EXPECT_EQ(text->Text(), "Back");
    // No step follows the change, so the label has to be updated within ChangeLanguage itself.
    LanguageManager::Instance().ChangeLanguage("de");
    EXPECT_EQ(text->Text(), "Zurück");
    LanguageManager::Instance().ChangeLanguage("ru");
    EXPECT_EQ(text->Text(), "Назад");
    localized->ChangeText("NoSuchKey");
    EXPECT_EQ(text->Text(), "NoSuchKey");
}

} // namespace
