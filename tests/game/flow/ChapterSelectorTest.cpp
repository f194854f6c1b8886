// The chapter carousel as the menu builds it: which chapter it opens on, the arrows at
// either end, level buttons and path lines drawn from the progress, chapters hidden as
// they pass out of reach during a slide, indicator taps, and a redraw after the cloud
// copy of the progress has been adopted.
#include "ChapterMenuWorld.h"

#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TextMesh.h"
#include "game/core/Style.h"
#include "game/flow/ChangeChapterButton.h"
#include "game/flow/Chapter.h"
#include "game/flow/ChapterIndicators.h"
#include "game/flow/ChapterSelector.h"
#include "game/flow/Chapters.h"
#include "game/flow/MenuLevelButton.h"
#include "game/progress/PlayGamesScript.h"
#include "support/OverlayUp.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

using namespace rivulet;
using namespace rivulet::game;
using ::testing::ElementsAre;

namespace {

using rivulet::testing::ChapterMenuWorld;

// Checks the carousel by building a fresh ChapterMenuWorld, driving it with taps, wheel notches or
// direct selector calls, stepping it, and reading the outcome from the selector, chapters,
// indicators and arrows. Progress goes in as plain numbers that a helper casts to level states,
// and other helpers reduce the menu to a list of active chapters, a carousel position or a
// selected indicator. Slides and path lines take several frames, so tests that check a final state
// wait first, while those about the slide itself look at it on the way.
LevelsData Chapter_(std::vector<int> states) {
    LevelsData data;
    for (const int state : states)
        data.LevelsState.push_back(static_cast<LevelStateEnum>(state));
    return data;
}

// Lists chapters in the order of chapterList, so results can be compared exactly, as in {0} or {0,
// 1}. Only the chapter object's own active flag counts, not that of its parents.
std::vector<int> ActiveChapters(const ChapterMenuWorld& menu) {
    std::vector<int> active;
    for (const Chapter* chapter : menu.menu.chapterList)
        if (chapter->gameObject->ActiveSelf()) active.push_back(chapter->chapterNumber);
    return active;
}

float CarouselX(const ChapterMenuWorld& menu) {
    return menu.menu.selector->scrollable->LocalPosition().x;
}

// Colour and scale must both equal the selected values exactly, so an indicator still on its way
// between the two looks counts as not selected.
bool IsSelected(const ChapterIndicators& row, int chapter) {
    const engine::TextMesh& selected = *row.indicatorsSelectedState[static_cast<size_t>(chapter)];
    return selected.Color() == row.colorSelected && selected.transform->LocalScale() == row.selectedScale;
}

TEST(ChapterSelectorTest, TheMenuOpensOnTheCurrentChapterWithoutASlide) {
    ChapterMenuWorld menu(5, 5, std::nullopt, 2);
    ChapterSelector& selector = *menu.menu.selector;
    EXPECT_EQ(selector.GetActiveChapter(), 2);
    menu.Step(3);
    EXPECT_FALSE(selector.isInTransition) << "the opening slide lands within a few frames";
    // The carousel moves left as the chapter number grows: chapter n rests at minus n times
    // stickingDist, here minus two.
    EXPECT_FLOAT_EQ(CarouselX(menu), -2.0f * selector.stickingDist);
    EXPECT_THAT(ActiveChapters(menu), ElementsAre(2));
    EXPECT_TRUE(IsSelected(*menu.menu.indicators, 2));
    EXPECT_FALSE(IsSelected(*menu.menu.indicators, 1));
    EXPECT_TRUE(menu.menu.prevButton->clickable);
    EXPECT_TRUE(menu.menu.nextButton->clickable);
}

TEST(ChapterSelectorTest, AnArrowThatWouldLeaveTheChaptersIsDisabled) {
    ChapterMenuWorld menu(3, 5);
    const StyleAsset& style = Style::Instance()->style;
    ChangeChapterButton& prev = *menu.menu.prevButton;
    ChangeChapterButton& next = *menu.menu.nextButton;
    EXPECT_FALSE(prev.clickable);
    EXPECT_EQ(prev.normalRenderer->Color(), style.button3DDisabled);
    EXPECT_TRUE(next.clickable);
    EXPECT_EQ(next.normalRenderer->Color(), style.button3DNormal);

    menu.Tap(menu.PixelOf(&prev));
    EXPECT_EQ(menu.menu.selector->chapter, 0) << "a disabled arrow does nothing";
    // Starting from chapter 0 of three, two taps reach chapter 2, the last one. The arrow's pixel
    // is worked out again for each tap.
    for (int expected : {1, 2}) {
        menu.Tap(menu.PixelOf(&next));
        EXPECT_EQ(menu.menu.selector->chapter, expected);
    }
    EXPECT_FALSE(next.clickable) << "on the last chapter";
    EXPECT_EQ(next.normalRenderer->Color(), style.button3DDisabled);
    EXPECT_EQ(next.transform->LocalPosition(), next.originalPos)
        << "the tap that disabled it left it at rest";
    EXPECT_TRUE(prev.clickable);
    // This call goes past the disabled arrow, so it shows that the selector itself also stops at
    // the last chapter.
    menu.menu.selector->NextChapter();
    EXPECT_EQ(menu.menu.selector->chapter, 2);
}

TEST(ChapterSelectorTest, ProgressDecidesEveryButtonAndLine) {
    // The numbers are level states: 3 is three stars, 1 is one star and -1 is open. Only three of
    // the five levels have an entry, and the second chapter has none, so the remaining buttons
    // must fall back to locked.
    ChapterMenuWorld menu(2, 5, ChaptersList{Chapter_({3, 1, -1})});
    const StyleAsset& style = Style::Instance()->style;
    menu.StepSeconds(2.0f); // the path comes in piece by piece once the carousel has settled
    const Chapter& chapter = *menu.menu.chapterList[0];
    const std::vector<LevelStateEnum> expected{LevelStateEnum::ThreeStars, LevelStateEnum::OneStar,
                                               LevelStateEnum::Open, LevelStateEnum::Locked,
                                               LevelStateEnum::Locked};
    ASSERT_EQ(chapter.levelButtons.size(), 5u);
    ASSERT_EQ(chapter.lineRenderers.size(), 5u);
    for (size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(chapter.levelButtons[i]->buttonState, expected[i]) << "button " << i;
        // Line i leads to button i and follows that button's state. The open level at index 2 is
        // not passed yet, so its line still has the sprite and colour of a locked one.
        const bool passed = i < 2;
        const engine::SpriteRenderer& line = *chapter.lineRenderers[i];
        EXPECT_EQ(line.GetSprite()->Name(), style.levelLines[passed ? 1 : 0]) << "line " << i;
        EXPECT_EQ(line.Color(), passed ? style.button3DNormal : style.button3DDisabled) << "line " << i;
    }
    EXPECT_EQ(chapter.levelButtons[0]->starsRenderer->GetSprite()->Name(), "star_3");
    EXPECT_EQ(chapter.levelButtons[1]->starsRenderer->GetSprite()->Name(), "star_1");
    for (const auto& button : menu.menu.chapterList[1]->levelButtons)
        EXPECT_EQ(button->buttonState, LevelStateEnum::Locked) << "a chapter without an entry is locked";
}

TEST(ChapterSelectorTest, WithoutAnyProgressOnlyTheFirstLevelOfTheFirstChapterIsOpen) {
    ChapterMenuWorld menu(3, 4);
    for (const Chapter* chapter : menu.menu.chapterList)
        for (const auto& button : chapter->levelButtons) {
            // Level numbers start again at zero in each chapter, so the first buttons of chapters
            // 1 and 2 are the telling ones: they have level number 0 as well and must still be
            // locked.
            const bool first = chapter->chapterNumber == 0 && button->levelNumber == 0;
            EXPECT_EQ(button->buttonState, first ? LevelStateEnum::Open : LevelStateEnum::Locked)
                << chapter->chapterNumber << "/" << button->levelNumber;
        }
}

TEST(ChapterSelectorTest, ChaptersPassingOutOfReachAreHiddenFrameByFrameDuringASlide) {
    ChapterMenuWorld menu(5, 3);
    ChapterSelector& selector = *menu.menu.selector;
    std::vector<std::vector<int>> seen;
    selector.SetChapter(3, true);
    // SetChapter has to raise isInTransition before it returns, or this loop would not run at all.
    // A list is stored only when it differs from the last one, so a run such as {0}, {0, 1}, {1},
    // {1, 2}, {2}, {2, 3}, {3} passes however many frames each part takes.
    while (selector.isInTransition) {
        if (seen.empty() || seen.back() != ActiveChapters(menu)) seen.push_back(ActiveChapters(menu));
        menu.Step();
    }
    // The loop records before it steps, so the state left by the last step has to be added here.
    seen.push_back(ActiveChapters(menu));
    EXPECT_THAT(seen.front(), ElementsAre(0));
    EXPECT_THAT(seen.back(), ElementsAre(3));
    EXPECT_THAT(seen, ::testing::Contains(ElementsAre(1)));
    EXPECT_THAT(seen, ::testing::Contains(ElementsAre(2)));
    for (const auto& active : seen)
        EXPECT_LE(active.size(), 2u) << "never more than the two in view";
    EXPECT_THAT(ActiveChapters(menu), ::testing::Not(::testing::Contains(4)));
}

TEST(ChapterSelectorTest, TappingTheSelectedIndicatorSlidesNowhereAndSelectsAgain) {
    ChapterMenuWorld menu(3, 3);
    ChapterSelector& selector = *menu.menu.selector;
    std::vector<int> selections;
    // Subscribed after the menu is built, so the list holds the selections made by the taps below
    // and not the one that opened the menu.
    selector.ChapterSelectEvent.Subscribe([&selections](int chapter) { selections.push_back(chapter); });
    const float before = CarouselX(menu);
    const engine::Transform& indicator = *menu.menu.indicators->indicators[0];
    // The menu world's own PixelOf takes a component and hides the base version that takes a
    // position, hence the qualified call.
    menu.Tap(menu.WidgetWorld::PixelOf(indicator.Position()));
    EXPECT_THAT(selections, ElementsAre(0));
    EXPECT_TRUE(selector.isInTransition) << "a slide starts";
    menu.StepSeconds(1.5f);
    EXPECT_FLOAT_EQ(CarouselX(menu), before) << "and goes nowhere";

    menu.Tap(menu.WidgetWorld::PixelOf(menu.menu.indicators->indicators[2]->Position()));
    EXPECT_THAT(selections, ElementsAre(0, 2));
    menu.StepSeconds(1.5f);
    EXPECT_TRUE(IsSelected(*menu.menu.indicators, 2));
    EXPECT_FALSE(IsSelected(*menu.menu.indicators, 0));
}

TEST(ChapterSelectorTest, AWheelNotchTurnsOneChapterAndABurstNoMore) {
    using Frames = std::vector<std::vector<float>>; // the notches of each frame
    // An empty frame sends no notch but still takes a step, so repeat({}, 90) is a second and a
    // half without the wheel.
    const auto repeat = [](std::vector<float> frame, int times) {
        return Frames(static_cast<size_t>(times), frame);
    };
    const auto then = [](Frames first, const Frames& second) {
        first.insert(first.end(), second.begin(), second.end());
        return first;
    };
    const Frames rest = repeat({}, 30); // half a second
    // Each case starts on chapter 2 of 5 at rest.
    const struct {
        const char* what;
        // The outer braces hold frames and the inner ones the notches of one frame: {{-1, -1, -1,
        // -1}} is four notches at once, while repeat({-1}, 4) is one notch in each of four frames.
        Frames frames;
        int chapter;
        bool ctrl = false;
    } cases[] = {
        {"a notch towards the player turns onward", {{-1.0f}}, 3},
        {"a notch away turns back", {{1.0f}}, 1},
        {"a burst in one frame turns one", {{-1.0f, -1.0f, -1.0f, -1.0f}}, 3},
        {"a burst over frames turns one", repeat({-1.0f}, 4), 3},
        {"a wheel spinning on past the slide turns one", repeat({-1.0f}, 150), 3},
        {"a touchpad's fractions add up to a notch", repeat({-0.4f}, 3), 3},
        {"fractions a rest apart do not", then(then({{-0.5f}}, rest), {{-0.6f}}), 2},
        {"after a rest and the slide the wheel turns again", then(then({{-1.0f}}, repeat({}, 90)), {{-1.0f}}),
         4},
        {"ctrl+wheel is a pinch, not a turn", {{-1.0f}}, 2, true},
    };
    for (const auto& wheel : cases) {
        ChapterMenuWorld menu(5, 3, std::nullopt, 2);
        // The opening slide must have ended, because a notch during a slide is dropped and the
        // case would then fail for the wrong reason.
        menu.Step(3);
        ASSERT_FALSE(menu.menu.selector->isInTransition);
        for (const std::vector<float>& frame : wheel.frames) {
            for (const float steps : frame)
                menu.input.MouseWheel(steps, wheel.ctrl);
            menu.Step();
        }
        EXPECT_EQ(menu.menu.selector->chapter, wheel.chapter) << wheel.what;
    }
}

TEST(ChapterSelectorTest, ANotchWhileTheCarouselSlidesIsDroppedAndNoneCountsUnderAPanel) {
    ChapterMenuWorld menu(5, 3);
    ChapterSelector& selector = *menu.menu.selector;
    menu.Step(3);
    menu.input.MouseWheel(-1.0f, false);
    menu.Step();
    ASSERT_EQ(selector.chapter, 1);
    // Half a second is long enough to count as a rest for the wheel, yet shorter than the slide.
    // The next notch is therefore a new gesture, and only the running slide can turn it away.
    menu.StepSeconds(0.5f);
    ASSERT_TRUE(selector.isInTransition);
    menu.input.MouseWheel(-1.0f, false);
    menu.Step();
    EXPECT_EQ(selector.chapter, 1) << "a notch after a rest, but the slide goes on";

    // This wait outlasts the slide and the wheel's rest, which leaves the panel as the one thing
    // that can hold back the last notch.
    menu.StepSeconds(1.5f);
    engine::GameObject::Create("Settings")->AddComponent<rivulet::testing::OverlayUp>();
    menu.Step();
    menu.input.MouseWheel(-1.0f, false);
    menu.Step();
    EXPECT_EQ(selector.chapter, 1) << "the menu waits under a panel";
    EXPECT_FALSE(selector.isInTransition);
}

TEST(ChapterSelectorTest, AdoptingTheCloudProgressRedrawsTheChapters) {
    ChapterMenuWorld menu(2, 3);
    auto* cloud = engine::GameObject::Create("Cloud")->AddComponent<PlayGamesScript>();
    // Built after the menu: enabling the chapters again finds it, as a menu loaded later would.
    menu.menu.chapters->SetEnabled(false);
    menu.menu.chapters->SetEnabled(true);
    menu.saves->SetChaptersData(ChaptersList{Chapter_({2, 2, 3}), Chapter_({-1})});
    // The results are checked without a step in between, so the redraw has to happen inside Raise.
    // Both buttons checked were locked before: with no progress, only level 0 of chapter 0 is
    // open.
    cloud->DataSavedLocalEvent.Raise();
    EXPECT_EQ(menu.menu.chapterList[0]->levelButtons[2]->buttonState, LevelStateEnum::ThreeStars);
    EXPECT_EQ(menu.menu.chapterList[1]->levelButtons[0]->buttonState, LevelStateEnum::Open);
}

} // namespace
