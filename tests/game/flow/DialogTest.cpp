// The game-over dialog as the level scene builds it: what a win and a loss show and when,
// the longer wait after a chapter's last level, the rating prompt's turns, a button press
// while the stars still come in, the commercial break, and chapter numerals.
#include "game/widgets/WidgetWorld.h"

#include "game/audio/SoundKit.h"

#include "engine/core/PersistentKeys.h"
#include "engine/core/Scene.h"
#include "engine/render/Animator.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasLayout.h"
#include "engine/ui/UiButton.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiText.h"
#include "game/core/Style.h"
#include "game/flow/GameOverDialog.h"
#include "game/flow/LevelLoader.h"
#include "game/flow/Romanizer.h"
#include "game/rules/GameManager.h"
#include "game/scenes/LevelOverlay.h"
#include "game/services/CommercialBreak.h"
#include "game/services/StringExtensions.h"
#include "game/services/rating/PleaseRateGameDialog.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

using namespace rivulet;
using namespace rivulet::game;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

namespace {

// Runs the game-over dialog on the simulated clock and checks what it shows and when. The fixture
// builds the sound manager and the level overlay, then keeps the dialog and its rating prompt at
// hand. Tests ask for a win, a loss or a commercial break, step the world, and read back texts,
// animator states and star images; the list of started sounds doubles as a record of when stars
// arrived. Where the place in the chapter matters a LevelLoader is added, and where an
// advertisement matters the dialog's hooks are replaced.
class DialogTest : public ::testing::Test {
protected:
    DialogTest() {
        sound.BuildManager();
        parts = LevelOverlay::Build(nullptr);
        dialog = parts.dialog;
        prompt = dialog->pleaseRateGameDialog->gameObject;
        world.Step();
    }
    float Now() const { return static_cast<float>(world.world.time.time); }
    engine::Animator& Animation() const { return *dialog->GetComponent<engine::Animator>(); }
    // A star counts as shown when its image is enabled, whatever its object's active flag says.
    // The children of the stars row are all taken to be stars and must have an image.
    int StarsShown() const {
        int shown = 0;
        for (engine::Transform* star : dialog->starsBackground->transform.Children())
            shown += star->gameObject->GetComponent<engine::UiImage>()->IsEnabled() ? 1 : 0;
        return shown;
    }
    // Seconds from now until the show animation starts.
    float SecondsUntilShown() {
        const float start = Now();
        // If the animation never starts, the wait ends at the limit and the time returned is far
        // too long, so the caller's comparison fails.
        world.RunUntil([this] { return Animation().IsInState("Show"); }, 1000);
        return Now() - start;
    }
    // Finds the button by its object's name, inactive ones included, and returns the middle of its
    // box in a 1280 by 720 layout. An unknown name is recorded as a failure and gives pixel zero.
    glm::vec2 PixelOf(const std::string& buttonName) const {
        const engine::CanvasLayout layout(*parts.dialogCanvas, {1280, 720});
        for (engine::UiButton* button : dialog->gameObject->GetComponentsInChildren<engine::UiButton>(true))
            if (button->gameObject->Name() == buttonName)
                return layout.Find(button->gameObject)->pixels.min * 0.5f +
                       layout.Find(button->gameObject)->pixels.max * 0.5f;
        ADD_FAILURE() << "no button " << buttonName;
        return {};
    }
    // Adds a loader whose chapter has the given number of levels. Levels count from zero, so
    // Loader(5, 4) stands on the last of five.
    LevelLoader& Loader(int levelsInChapter, int level) {
        auto* loader = engine::GameObject::Create("Loader")->AddComponent<LevelLoader>();
        loader->chaptersAsset.Chapters.push_back({"Test", levelsInChapter, {}});
        loader->SetLevelNumber(level);
        return *loader;
    }

    // Members are initialised in this order, and the sound kit and the frame time both take their
    // values from the world, so the world has to come first.
    rivulet::testing::WidgetWorld world;
    rivulet::testing::SoundKit sound{world.world};
    const StyleAsset& style = Style::Instance()->style;
    const float frame = world.FrameTime();
    LevelOverlay::Parts parts;
    GameOverDialog* dialog = nullptr;
    engine::GameObject* prompt = nullptr;
};

TEST_F(DialogTest, AWinShowsOneOfTheSevenTitlesTheChapterLineAndItsStarsOnTheBeat) {
    std::vector<std::string> titles;
    for (int i = 0; i < 7; ++i)
        titles.push_back(StringExtensions::Localize("GameWin" + std::to_string(i)));

    const float start = Now();
    // Chapter and level are counted from zero and the third number is the stars, so (1, 6, 3)
    // reads "II - Level 7" with three stars.
    dialog->ShowWinDialog(1, 6, 3);
    EXPECT_THAT(titles, ::testing::Contains(dialog->title->text));
    EXPECT_EQ(dialog->chapterAndLevel->text, "II - Level 7");
    EXPECT_TRUE(dialog->starsBackground->ActiveSelf());
    // The third star is due three beats after the delay. Waiting for four and a little more would
    // also catch a fourth sound, should there be one.
    world.StepSeconds(style.dialogDelay + 4.0f * style.singleStarAnimDuration + 0.2f);

    ASSERT_THAT(sound.StartedClips(), ElementsAre("Sounds/star_1", "Sounds/star_2", "Sounds/star_3"))
        << "each star has its own sound";
    for (size_t i = 0; i < 3; ++i) {
        // The first star comes one full beat after the delay, not together with the dialog: star 0
        // is due at the delay plus one beat, star 2 at the delay plus three.
        const float beat = style.dialogDelay + static_cast<float>(i + 1) * style.singleStarAnimDuration;
        EXPECT_NEAR(sound.started[i].time - start, beat, 2.5f * frame) << "star " << i;
    }
    EXPECT_EQ(StarsShown(), 3);
}

TEST_F(DialogTest, TheTitleIsDrawnFromAllSevenWinTitles) {
    std::set<std::string> seen;
    // The title is set inside the call, so no step is needed. With an even draw, the chance that
    // 200 tries miss one of the seven titles is below one in a trillion.
    for (int i = 0; i < 200; ++i) {
        dialog->ShowWinDialog(0, 0, 0);
        seen.insert(dialog->title->text);
    }
    EXPECT_EQ(seen.size(), 7u);
}

TEST_F(DialogTest, AWinWithoutStarsShowsTheEmptyStarsRow) {
    dialog->ShowWinDialog(0, 0, 0);
    // Five beats are more than three stars would need, so finding none means that none are coming,
    // not that the check was too early.
    world.StepSeconds(style.dialogDelay + 5.0f * style.singleStarAnimDuration);
    EXPECT_TRUE(dialog->starsBackground->ActiveInHierarchy());
    EXPECT_EQ(StarsShown(), 0);
    EXPECT_THAT(sound.started, IsEmpty());
    EXPECT_TRUE(Animation().IsInState("Show"));
}

TEST_F(DialogTest, ALossSitsAHundredUnitsHigherWithoutStars) {
    // Read before the loss moves the dialog. The win at the end is compared with it again, which
    // shows that the offset is taken back and cannot add up from one level to the next.
    const glm::vec3 winPlace = dialog->transform->LocalPosition();
    dialog->ShowLooseDialog(0, 2);
    EXPECT_FALSE(dialog->starsBackground->ActiveSelf());
    EXPECT_EQ(dialog->transform->LocalPosition(), winPlace + glm::vec3(0.0f, 100.0f, 0.0f));
    EXPECT_EQ(dialog->title->text, StringExtensions::Localize("GameLoose"));
    EXPECT_EQ(dialog->chapterAndLevel->text, "I - Level 3");
    EXPECT_NEAR(SecondsUntilShown(), style.dialogDelay, 2.0f * frame);
    EXPECT_THAT(sound.started, IsEmpty());

    dialog->ShowWinDialog(0, 2, 1);
    EXPECT_EQ(dialog->transform->LocalPosition(), winPlace) << "a later win is back in its place";
}

TEST_F(DialogTest, AfterAChaptersLastLevelDialogAndStarsWaitThreeTimesAsLong) {
    Loader(5, 4);
    const float start = Now();
    dialog->ShowWinDialog(0, 4, 1);
    EXPECT_NEAR(SecondsUntilShown(), 3.0f * style.dialogDelay, 2.0f * frame);
    world.StepSeconds(2.0f * style.singleStarAnimDuration);
    ASSERT_EQ(sound.started.size(), 1u);
    // Only the delay is tripled. The star still follows one ordinary beat after the dialog
    // appears.
    EXPECT_NEAR(sound.started[0].time - start, 3.0f * style.dialogDelay + style.singleStarAnimDuration,
                2.5f * frame);
}

TEST_F(DialogTest, TheRatingPromptTakesTheDividersPlaceEveryFourthLevelUntilRated) {
    struct Case {
        int level;
        int rated;
        bool prompt;
    };
    LevelLoader& loader = Loader(12, 0);
    // Counted from one, levels 3, 7 and 11 are the 4th, 8th and 12th, where the prompt is due;
    // levels 0 and 4 are the 1st and 5th. The cases share one dialog, so level 4 straight after
    // level 3 also checks that the prompt is taken away and the divider put back.
    for (const Case c : {Case{3, 0, true}, Case{4, 0, false}, Case{7, 0, true}, Case{0, 0, false},
                         Case{11, 0, true}, Case{3, 1, false}, Case{7, 1, false}}) {
        loader.SetLevelNumber(c.level);
        engine::PersistentKeys::SetInt("RateGame", c.rated);
        int shown = 0;
        dialog->ShowAdThenDialog([&shown] { ++shown; });
        world.Step();
        EXPECT_EQ(shown, 1) << "the dialog runs a frame after it is asked for";
        EXPECT_EQ(prompt->ActiveSelf(), c.prompt) << "level " << c.level << ", rated " << c.rated;
        EXPECT_EQ(dialog->bottomDivider->ActiveSelf(), !c.prompt);
    }
}

TEST_F(DialogTest, APressWhileTheStarsComeInStopsTheRestAndFadesTheShownOnesOut) {
    dialog->ShowWinDialog(0, 0, 3);
    // Stops on the step in which the first star sounds, so two of the three stars are still to
    // come when the button is pressed.
    ASSERT_TRUE(world.RunUntil([this] { return sound.started.size() == 1; }, 600));
    ASSERT_TRUE(world.RunUntil(
        [this] { return dialog->GetComponentInChildren<engine::UiButton>()->IsInteractable(); }, 60))
        << "the buttons work once the show animation has ended";
    world.Tap(PixelOf("Continue"));
    // The press has to lock the other buttons as well as the one tapped, so a second choice cannot
    // follow while the dialog hides.
    for (engine::UiButton* button : dialog->gameObject->GetComponentsInChildren<engine::UiButton>(true))
        EXPECT_FALSE(button->interactable) << button->gameObject->Name();

    world.StepSeconds(5.0f);
    EXPECT_EQ(sound.started.size(), 1u) << "the stars not yet shown never come";
    EXPECT_EQ(StarsShown(), 0) << "the one shown has faded out";
    EXPECT_TRUE(Animation().IsInState("Hide"));
}

TEST_F(DialogTest, AWinInTheLevelDesignRoomShowsNothing) {
    world.world.scenes.Register("demoscene", [](engine::Scene&) {});
    // The scene must be the active one when the win is reported, since its name is what tells this
    // win from an ordinary one. A title that is still empty shows that the dialog was not even
    // filled in.
    world.world.scenes.SetActiveScene(world.world.scenes.LoadNow("demoscene"));
    dialog->ShowWinDialog(1, 1, 3);
    world.StepSeconds(style.dialogDelay + 5.0f * style.singleStarAnimDuration);
    EXPECT_EQ(dialog->title->text, "");
    EXPECT_THAT(sound.started, IsEmpty());
    EXPECT_TRUE(Animation().IsInState("Hidden"));
}

TEST_F(DialogTest, ACommercialBreakComesFirstAndTheDialogOnlyIfPlayHasNotResumed) {
    auto* session = engine::GameObject::Create("Session")->AddComponent<GameManager>();
    dialog->gameManager = session;
    ASSERT_TRUE(dialog->commercialBreak);
    std::function<void()> closeAd;
    dialog->commercialBreakHooks.willShowAd = [] { return true; };
    // Keeps the closing callback instead of running an advertisement, so the test decides when the
    // break ends and what has happened by then.
    dialog->commercialBreakHooks.showInterstitialWithDelay = [&](float delay, std::function<void()> closed) {
        EXPECT_EQ(delay, dialog->adsDelay);
        closeAd = std::move(closed);
    };

    int shown = 0;
    dialog->ShowAdThenDialog([&shown] { ++shown; });
    world.Step(3);
    EXPECT_TRUE(dialog->commercialBreak->IsShown());
    EXPECT_EQ(shown, 0) << "nothing shows while the advertisement runs";
    // The game is set running before the break closes, and the dialog looks at this at closing
    // time, not when it was asked for. The callback is then dropped, not kept for later.
    session->SetGameRunning(true);
    closeAd();
    EXPECT_FALSE(dialog->commercialBreak->IsShown());
    EXPECT_EQ(shown, 0) << "a player who restarted meanwhile gets no dialog";

    session->SetGameRunning(false);
    dialog->ShowAdThenDialog([&shown] { ++shown; });
    closeAd();
    // The second close repeats a callback that has already been used; the count must stay at one.
    closeAd();
    EXPECT_EQ(shown, 1) << "after the break, once, with nobody playing";
}

// The prompt or the divider is decided after an advertisement too; otherwise the previous
// level's choice would stay on screen.
TEST_F(DialogTest, AfterACommercialBreakTheRatePromptIsDecidedAsWithout) {
    LevelLoader& loader = Loader(12, 3);
    std::function<void()> closeAd;
    dialog->commercialBreakHooks.willShowAd = [] { return true; };
    dialog->commercialBreakHooks.showInterstitialWithDelay = [&](float, std::function<void()> closed) {
        closeAd = std::move(closed);
    };
    for (const int level : {3, 4, 7}) {
        loader.SetLevelNumber(level);
        // The hook must receive its callback inside this call, because the break is closed on the
        // next line without a step.
        dialog->ShowAdThenDialog([] {});
        closeAd();
        EXPECT_EQ(prompt->ActiveSelf(), level != 4) << "level " << level;
        EXPECT_EQ(dialog->bottomDivider->ActiveSelf(), level == 4);
    }
}

TEST(RomanizerTest, ChapterNumbersReadAsNumeralsFromOne) {
    struct Case {
        int chapter;
        const char* numeral;
    };
    // The numeral is for the number plus one: 3 gives IV, 48 gives XLIX (40 and 9) and 1998 gives
    // MCMXCIX. For -1 the sum is zero, which has no Roman numeral, so it gives an empty text, as
    // do lower numbers.
    for (const Case c : {Case{0, "I"}, Case{3, "IV"}, Case{8, "IX"}, Case{13, "XIV"}, Case{48, "XLIX"},
                         Case{1998, "MCMXCIX"}, Case{-1, ""}, Case{-7, ""}})
        EXPECT_EQ(Romanizer(c.chapter), c.numeral) << c.chapter;
}

} // namespace
