// Rating and store links: which page each build opens, the menu's rate button and the
// game-over dialog's rating prompt through the real pointer path, the reminder title in the
// menu, and the prompt in the real dialog at the end of a played level.
#include "game/widgets/WidgetWorld.h"

#include "engine/app/HeadlessRunner.h"
#include "engine/core/PersistentKeys.h"
#include "engine/core/UrlOpener.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasLayout.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiText.h"
#include "game/autoplay/Autoplayer.h"
#include "game/flow/GameOverDialog.h"
#include "game/flow/LevelLoader.h"
#include "game/progress/SaveGameSystem.h"
#include "game/progress/SaveManager.h"
#include "game/progress/Tags.h"
#include "game/scenes/GameScenes.h"
#include "game/scenes/LevelOverlay.h"
#include "game/scenes/LevelScene.h"
#include "game/scenes/MenuButtonTemplates.h"
#include "game/scenes/MenuScene.h"
#include "game/scenes/StartupScene.h"
#include "game/services/rating/PleaseRateGameDialog.h"
#include "game/services/rating/RateButton.h"
#include "game/services/rating/RateGameTitle.h"
#include "game/services/rating/ReleaseManager.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sstream>

using namespace rivulet;
using namespace rivulet::game;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

namespace {

// Installs a fresh recorder, so each caller starts with an empty list. The static pointer keeps
// the newest one alive behind the returned reference; the next call replaces it, so a reference is
// to be used only until then.
engine::RecordingUrlOpener& Opened() {
    auto opener = std::make_shared<engine::RecordingUrlOpener>();
    engine::UrlOpener::Install(opener);
    static std::shared_ptr<engine::RecordingUrlOpener> held;
    held = opener;
    return *held;
}

TEST(ReleaseManagerTest, EachStoreHasItsLinkAndItsListOfLinks) {
    rivulet::testing::TestWorld world;
    auto* release = engine::GameObject::Create("Release")->AddComponent<ReleaseManager>();
    EXPECT_EQ(release->store, AppStore::Desktop) << "a desktop build unless it names another";
    const auto& links = ReleaseManager::marketLinks;
    // The position in marketLinks goes with the store: 0 is Google Play, 1 Apple, 2 Amazon, 3 the
    // Mi store and 4 the desktop page.
    const std::string& play = links[0];
    const std::string& apple = links[1];
    struct Case {
        AppStore store;
        std::string link, links;
    };
    // GetAppLinks puts the build's own link first, then Google Play and Apple, and names none
    // twice: those two stores give two links, the other three give three, with a single space
    // between them.
    for (const Case& c : {Case{AppStore::GooglePlay, play, play + " " + apple},
                          Case{AppStore::iTunesAppStore, apple, apple + " " + play},
                          Case{AppStore::Amazon, links[2], links[2] + " " + play + " " + apple},
                          Case{AppStore::MiMarket, links[3], links[3] + " " + play + " " + apple},
                          Case{AppStore::Desktop, links[4], links[4] + " " + play + " " + apple}}) {
        release->store = c.store;
        EXPECT_EQ(release->GetAppLink(), c.link);
        EXPECT_EQ(release->GetAppLinks(), c.links);
        EXPECT_TRUE(engine::UrlOpener::IsWellFormed(c.link)) << c.link;
    }
    EXPECT_THAT(links[4], ::testing::StartsWith("https://")) << "the project's page opens in a browser";
}

TEST(ReleaseManagerTest, AStoreOutsideTheListHasNoLinkAndOpensNothing) {
    rivulet::testing::TestWorld world;
    engine::RecordingUrlOpener& opened = Opened();
    auto* release = engine::GameObject::Create("Release")->AddComponent<ReleaseManager>();
    // -1 lies below the stores, 5 just past the five of them and 1000 far beyond. A cast can
    // produce such values, and each must give empty text instead of a lookup outside the list.
    for (const int store : {-1, 5, 1000}) {
        release->store = static_cast<AppStore>(store);
        EXPECT_EQ(release->GetAppLink(), "") << store;
        EXPECT_EQ(release->GetAppLinks(), "") << store;
        EXPECT_FALSE(release->OpenAppLink());
    }
    EXPECT_THAT(opened.opened, IsEmpty());
}

TEST(UrlOpenerTest, OnlyWellFormedUrlsAreHandedOn) {
    // The scheme need not be a web one, since the store apps answer to their own, such as market
    // and mimarket.
    for (const char* url : {"https://example.org/a?b=c", "market://details?id=x", "mimarket://d"})
        EXPECT_TRUE(engine::UrlOpener::IsWellFormed(url)) << url;
    // In order: nothing at all, no scheme, an empty scheme, nothing after the slashes, a space, a
    // leading dash, a newline, the control character 0x7f, and a space within the scheme.
    for (const char* url : {"", "example.org", "://x", "https://", "https://a b", "-x://y", "https://a\nb",
                            "https://a\x7f", "file name://x"})
        EXPECT_FALSE(engine::UrlOpener::IsWellFormed(url)) << url;
}

// The menu's rate button at the origin and the game-over dialog of a fourth level with its
// prompt, in a build for the Mi store.
class RatingTest : public ::testing::Test {
protected:
    // The world and the recorder already exist when this body runs. Everything is built and
    // configured before the single step at the end, so the components start with the store, the
    // chapter and the level in place.
    RatingTest() {
        release = engine::GameObject::Create("Release")->AddComponent<ReleaseManager>();
        release->store = AppStore::MiMarket;
        engine::GameObject* slot = engine::GameObject::Create("Rate");
        MenuButtonTemplates::BuildRateButton(*slot);
        rateButton = slot->GetComponent<RateButton>();
        auto* loader = engine::GameObject::Create("Loader")->AddComponent<LevelLoader>();
        loader->chaptersAsset.Chapters.push_back({"Test", 12, {}});
        // Level numbers count from 0, so 3 is the fourth level. The chapter's 12 levels leave room
        // for 7 and 11, which a test below also uses.
        loader->SetLevelNumber(3);
        overlay = LevelOverlay::Build(nullptr);
        world.Step();
    }

    // Brings the win dialog in completely, as after a level.
    void ShowDialog() {
        // The win dialog opens from the callback, once the commercial break is over, as it does in
        // play. The three seconds cover both the break's delay and the dialog's entrance.
        overlay.dialog->ShowAdThenDialog([this] { overlay.dialog->ShowWinDialog(0, 3, 2); });
        world.StepSeconds(3.0f);
    }
    PleaseRateGameDialog& Prompt() const { return *overlay.dialog->pleaseRateGameDialog; }
    // Stars count from 0. One that the layout does not hold is recorded as a failure and gives (0,
    // 0), because a helper that returns a value cannot use a fatal ASSERT.
    glm::vec2 StarPixel(int star) const {
        const engine::CanvasLayout layout(*overlay.dialogCanvas, {1280, 720});
        const engine::CanvasElement* element =
            layout.Find(Prompt().images[static_cast<size_t>(star)]->gameObject);
        EXPECT_NE(element, nullptr);
        return element ? (element->pixels.min + element->pixels.max) * 0.5f : glm::vec2(0.0f);
    }
    std::vector<bool> Lit() const {
        std::vector<bool> lit;
        for (const auto& image : Prompt().images)
            lit.push_back(image->color == Prompt().starActive);
        return lit;
    }
    void TapRateButton() { world.Tap(world.PixelOf({0.0f, 0.0f, 0.0f})); }

    // Declared first, so that it exists before the constructor creates objects in it and is
    // destroyed after the other members.
    rivulet::testing::WidgetWorld world;
    engine::RecordingUrlOpener& opened = Opened();
    ReleaseManager* release = nullptr;
    RateButton* rateButton = nullptr;
    LevelOverlay::Parts overlay;
};

TEST_F(RatingTest, HoveringTheThirdOfFiveStarsLightsThreeAndLeavingTheRowLightsNone) {
    ShowDialog();
    ASSERT_TRUE(Prompt().gameObject->ActiveInHierarchy()) << "the fourth level's dialog asks";
    ASSERT_EQ(Prompt().images.size(), 5u);
    EXPECT_THAT(Lit(), ElementsAre(false, false, false, false, false));
    // Star 2 counted from 0 is the third, so stars 0 to 2 light up; moving on to star 4 lights the
    // whole row.
    world.input.MouseMoved(StarPixel(2));
    world.Step();
    EXPECT_THAT(Lit(), ElementsAre(true, true, true, false, false));
    world.input.MouseMoved(StarPixel(4));
    world.Step();
    EXPECT_THAT(Lit(), ElementsAre(true, true, true, true, true));
    world.input.MouseMoved({5.0f, 5.0f});
    world.Step();
    EXPECT_THAT(Lit(), ElementsAre(false, false, false, false, false));
}

TEST_F(RatingTest, TheMiStoreBuildOpensItsPageFromTheButtonAndThePrompt) {
    TapRateButton();
    ShowDialog();
    world.Tap(StarPixel(3));
    EXPECT_THAT(opened.opened, ElementsAre(ReleaseManager::marketLinks[3], ReleaseManager::marketLinks[3]));
}

TEST_F(RatingTest, OneStarClickRetiresThePromptForGoodAndTheRateButtonKeepsWorking) {
    TapRateButton();
    EXPECT_FALSE(PleaseRateGameDialog::Rated()) << "the button alone does not count as rating";
    ShowDialog();
    world.Tap(StarPixel(0));
    // Even a single star counts as having rated: the tap stores 1 under RATE_GAME, and the prompt
    // stays away from here on.
    EXPECT_EQ(engine::PersistentKeys::GetInt(Tags::RATE_GAME, 0), 1);

    // The next fourth level's dialog keeps its divider, and so does every one after it.
    overlay.dialog->PrepareToHide();
    world.StepSeconds(1.0f);
    // Numbers 3, 7 and 11 are the fourth, eighth and twelfth levels, so the prompt is shown to
    // stay away beyond the next occasion too.
    for (const int level : {3, 7, 11}) {
        LevelLoader::Instance()->SetLevelNumber(level);
        ShowDialog();
        EXPECT_FALSE(Prompt().gameObject->ActiveSelf()) << "level " << level;
        EXPECT_TRUE(overlay.dialog->bottomDivider->ActiveSelf());
    }
    EXPECT_FALSE(RateGameTitle::ShowsIn(1, {1})) << "nor does the menu's title";

    overlay.dialog->PrepareToHide();
    world.StepSeconds(1.0f);
    TapRateButton();
    EXPECT_EQ(opened.opened.size(), 3u) << "button, star, button";
}

TEST(RateGameTitleTest, ShowsOnlyUnratedInAListedChapterWhoseFirstLevelIsStillOpen) {
    struct Case {
        const char* what;
        int rated;
        int chapter;
        std::vector<LevelStateEnum> firstLevels; // the chapter's first level states
        bool shows;
    };
    const auto open = LevelStateEnum::Open;
    const auto won = LevelStateEnum::TwoStars;
    // The first row shows the title, and each later row breaks one condition: already rated,
    // chapter 0 not on the list, the first level won. In the last row chapter 2 has no data, since
    // the progress built below holds just chapters 0 and 1.
    const Case cases[] = {
        {"just reached", 0, 1, {open}, true},
        {"rated", 1, 1, {open}, false},
        {"not a listed chapter", 0, 0, {open}, false},
        {"under way", 0, 1, {won, open}, false},
        {"no progress for the chapter", 0, 2, {open}, false},
    };
    for (const Case& c : cases) {
        rivulet::testing::TestWorld world;
        auto* progress = engine::GameObject::Create("Progress")->AddComponent<SaveManager>();
        progress->SetChaptersData(ChaptersList{{{won, won}, ""}, {c.firstLevels, ""}});
        engine::PersistentKeys::SetInt(Tags::RATE_GAME, c.rated);
        engine::PersistentKeys::SetInt("chapter", c.chapter);
        engine::GameObject* slot = engine::GameObject::Create("Rate");
        MenuButtonTemplates::BuildRateButton(*slot);
        // The progress and both keys are written before this step, because the title settles
        // whether it shows when it starts.
        world.Step();
        // Passing true finds the title even when it is inactive; without it the cases that hide
        // the title would get null and fail the next check.
        const RateGameTitle* title = slot->GetComponentInChildren<RateGameTitle>(true);
        ASSERT_NE(title, nullptr);
        EXPECT_EQ(title->gameObject->ActiveSelf(), c.shows) << c.what;
    }
}

// The real game, a level picked in the menu and played by its solution: the dialog at the
// end of the fourth level shows the prompt where the divider was, the fifth's the divider.
TEST(RatePromptInPlay, TheFourthLevelsDialogAsksAndTheFifthsDoesNot) {
    for (const int level : {3, 4}) {
        rivulet::testing::TestWorld install;
        engine::PersistentKeys::SetInt(Tags::FIRST_START, 0);
        // The levels before it won, so that the menu lets it be played.
        Saves saves;
        // For level 3 this makes three entries of ThreeStars, and the push_back below adds Open at
        // index 3, so the level to be played is the first one not yet won.
        saves.ChaptersData =
            ChaptersList{{std::vector<LevelStateEnum>(level, LevelStateEnum::ThreeStars), ""}};
        saves.ChaptersData->front().LevelsState.push_back(LevelStateEnum::Open);
        // The save is on disk before the startup scene loads, so the progress comes in the way it
        // does at a real start.
        ASSERT_TRUE(SaveGameSystem::SaveGame(saves, Tags::SAVE_NAME));
        engine::World world;
        engine::HeadlessRunner runner(world);
        StartupScene::Register(world.scenes);
        MenuScene::Register(world.scenes);
        RegisterGameScenes(world);
        world.scenes.LoadNow(StartupScene::kName);
        // The limit of 600 makes a start that never reaches the menu fail here instead of running
        // on for ever.
        ASSERT_TRUE(runner.RunUntil([&] { return world.scenes.ActiveScene()->Name() == "Menu"; }, 600));
        runner.Step(120); // the menu's fade clears
        LevelLoader::Instance()->StartLevel(nullptr, 0, level);
        std::ostringstream out;
        ASSERT_EQ(RunAutoplay(runner, out), 0);
        EXPECT_THAT(out.str(), ::testing::HasSubstr(" won ")) << out.str();
        const GameOverDialog* dialog = world.FindObjectOfType<GameOverDialog>();
        ASSERT_NE(dialog, nullptr);
        // The dialog object can be found before it is shown, so the text filled into its title
        // serves as the sign that it has come up.
        ASSERT_TRUE(runner.RunUntil([&] { return dialog->title && !dialog->title->text.empty(); }, 1200))
            << "the dialog comes up";
        ASSERT_TRUE(dialog->pleaseRateGameDialog);
        EXPECT_EQ(dialog->pleaseRateGameDialog->gameObject->ActiveSelf(), level == 3)
            << "level " << level + 1;
        EXPECT_EQ(dialog->bottomDivider->ActiveSelf(), level != 3);
    }
}

} // namespace
