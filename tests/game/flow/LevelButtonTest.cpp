// The menu's level buttons in every state: pictures, colours, stars, the open level's
// pulse with its rests, taps that start a level once, and locked buttons that ignore the
// pointer.
#include "ChapterMenuWorld.h"

#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "game/core/Style.h"
#include "game/flow/Chapter.h"
#include "game/flow/MenuLevelButton.h"

#include <gtest/gtest.h>

using namespace rivulet;
using namespace rivulet::game;

namespace {

// A null renderer and a renderer without a sprite both give an empty name, so the empty stars
// entry in the state table matches a button that shows no star picture.
std::string NameOf(const engine::SpriteRenderer* renderer) {
    return renderer && renderer->GetSprite() ? renderer->GetSprite()->Name() : "";
}

class LevelButtonTest : public ::testing::Test {
protected:
    // Takes the chapter's third button, index 2, which is why the expected picture names end in _2
    // and a tap is expected to start level 2.
    LevelButtonTest() : button(menu.menu.chapterList[0]->levelButtons[2].get()) {}

    float Scale() const { return button->transform->LocalScale().x / button->originalScale.x; }

    // Stays above the button pointer: members are built in declaration order, and the
    // constructor's initialiser reads the button out of this world.
    rivulet::testing::ChapterMenuWorld menu{1, 5};
    const StyleAsset& style = Style::Instance()->style;
    MenuLevelButton* button;
};

// Puts one button through the states in turn and compares its pictures, colour, clickability,
// stars and pulse with the row. The order of the rows counts: the locked row expects
// level_normal_2 as pressed picture because the three-star row set it. Moved to directly after
// Open, it would have to expect level_passed_2.
TEST_F(LevelButtonTest, EachStateShowsItsPicturesColourStarsAndPulse) {
    struct Case {
        LevelStateEnum state;
        const char* picture;
        const char* pressedPicture;
        bool enabled;
        const char* stars;
        bool pulses;
    };
    for (const Case c : {
             Case{LevelStateEnum::Open, "level_normal_2", "level_passed_2", true, "", true},
             Case{LevelStateEnum::Passed, "level_passed_2", "level_normal_2", true, "", false},
             Case{LevelStateEnum::OneStar, "level_passed_2", "level_normal_2", true, "star_1", false},
             Case{LevelStateEnum::TwoStars, "level_passed_2", "level_normal_2", true, "star_2", false},
             Case{LevelStateEnum::ThreeStars, "level_passed_2", "level_normal_2", true, "star_3", false},
             // The pressed look of a locked button is left as the last state had it.
             Case{LevelStateEnum::Locked, "level_locked_2", "level_normal_2", false, "", false},
         }) {
        button->SetSavedState(c.state);
        EXPECT_EQ(NameOf(button->normalRenderer), c.picture) << ToInt(c.state);
        EXPECT_EQ(NameOf(button->pressedRenderer), c.pressedPicture) << ToInt(c.state);
        EXPECT_EQ(button->normalRenderer->Color(), c.enabled ? style.button3DNormal : style.button3DDisabled);
        EXPECT_EQ(button->clickable, c.enabled);
        EXPECT_EQ(NameOf(button->starsRenderer), c.stars) << ToInt(c.state);
        EXPECT_EQ(button->pulse.IsRunning(), c.pulses) << ToInt(c.state);
    }
    // The last row left the button Locked, so an ignored value must leave it Locked too.
    button->SetSavedState(static_cast<LevelStateEnum>(7));
    EXPECT_EQ(button->buttonState, LevelStateEnum::Locked) << "a value outside the states is ignored";
}

TEST_F(LevelButtonTest, ALevelPastThePictureListsShowsItsOwnNumberInItsOwnState) {
    // Indices run from 0 to size - 1, so size + 2 lies beyond the end of the locked list: with ten
    // pictures, 0 to 9, the level is 12 and the names end in _12.
    const int level = static_cast<int>(style.levelsLockedSprites.size()) + 2;
    button->levelNumber = level;
    struct Case {
        LevelStateEnum state;
        std::string picture;
    };
    const std::string number = std::to_string(level);
    for (const Case& c : {Case{LevelStateEnum::Locked, "level_locked_" + number},
                          Case{LevelStateEnum::Open, "level_normal_" + number},
                          Case{LevelStateEnum::ThreeStars, "level_passed_" + number}}) {
        button->SetSavedState(c.state);
        EXPECT_EQ(NameOf(button->normalRenderer), c.picture) << ToInt(c.state);
    }
}

// With P as the curve's length, the checks fall at 0.5P (mid-pulse), P + 0.5 s and P + 1.9 s (both
// inside the rest) and 1.5P + 2 s, the middle of the second pulse. The steps add up, so changing
// one moves every later check.
TEST_F(LevelButtonTest, TheOpenLevelPulsesOncePerCurveWithTwoSecondRests) {
    button->SetSavedState(LevelStateEnum::Open);
    const float pulse = style.buttonPulseCurve.LastKeyTime();
    menu.StepSeconds(pulse * 0.5f);
    EXPECT_GT(Scale(), 1.05f) << "mid-pulse";
    menu.StepSeconds(pulse * 0.5f + 0.5f);
    EXPECT_FLOAT_EQ(Scale(), 1.0f) << "resting";
    menu.StepSeconds(1.4f);
    EXPECT_FLOAT_EQ(Scale(), 1.0f) << "still resting";
    menu.StepSeconds(pulse * 0.5f + 0.1f);
    EXPECT_GT(Scale(), 1.02f) << "the next pulse after two seconds";

    button->SetSavedState(LevelStateEnum::TwoStars);
    EXPECT_FALSE(button->pulse.IsRunning());
}

TEST_F(LevelButtonTest, ALockedButtonIsNotPressedAndShakesOnATap) {
    button->SetSavedState(LevelStateEnum::Locked);
    const glm::vec3 place = button->transform->LocalPosition();
    // Gives the loader a known number other than this button's 2, so the last check would notice a
    // started level.
    menu.loader->SetLevelNumber(0);
    menu.Press(menu.PixelOf(button));
    menu.StepSeconds(0.3f);
    EXPECT_EQ(button->transform->LocalPosition(), place) << "no press";
    EXPECT_FALSE(button->pressedRenderer->IsEnabled());
    menu.Release(menu.PixelOf(button));
    float widest = 0.0f;
    // Follows the shake for 60 frames and keeps the widest sideways offset. Frames may miss the
    // exact peak, so half the amplitude is enough as lower bound, while the full amplitude is a
    // strict upper one. The shake must also end within these frames, since the place is then
    // compared exactly.
    for (int frame = 0; frame < 60; ++frame) {
        menu.Step();
        const glm::vec3 at = button->transform->LocalPosition();
        EXPECT_EQ(glm::vec2(at.y, at.z), glm::vec2(place.y, place.z)) << "sideways only";
        widest = std::max(widest, std::abs(at.x - place.x));
    }
    EXPECT_GT(widest, MenuLevelButton::kShakeAmplitude * 0.5f) << "a visible shake";
    EXPECT_LE(widest, MenuLevelButton::kShakeAmplitude);
    EXPECT_EQ(button->transform->LocalPosition(), place) << "and back where it stood";
    EXPECT_EQ(menu.loader->LevelNumber(), 0) << "no level started";
}

TEST_F(LevelButtonTest, ATapStartsTheLevelOnceAndTheButtonStaysOffWhileItLoads) {
    Chapter& chapter = *menu.menu.chapterList[0];
    chapter.chapterNumber = 0;
    button->SetSavedState(LevelStateEnum::OneStar);
    menu.Tap(menu.PixelOf(button));
    EXPECT_EQ(menu.loader->LevelNumber(), 2);
    EXPECT_EQ(menu.saves->CurrentChapterNum(), 0);
    EXPECT_FALSE(button->clickable);

    // A different number makes a second start visible: it would write 2 over the 4.
    menu.loader->SetLevelNumber(4);
    menu.Tap(menu.PixelOf(button));
    EXPECT_EQ(menu.loader->LevelNumber(), 4) << "a second tap while the level loads does nothing";
}

// Five taps lead from Open through the passed and star states back to Open. Locked is not part of
// the cycle, and the loader's number stays at 0, where a real start would have set 2.
TEST_F(LevelButtonTest, InTestModeATapCyclesTheShownStateInstead) {
    button->debug = true;
    button->SetSavedState(LevelStateEnum::Open);
    std::vector<LevelStateEnum> shown;
    for (int i = 0; i < 5; ++i) {
        menu.Tap(menu.PixelOf(button));
        shown.push_back(button->buttonState);
    }
    EXPECT_EQ(shown, (std::vector<LevelStateEnum>{LevelStateEnum::Passed, LevelStateEnum::OneStar,
                                                  LevelStateEnum::TwoStars, LevelStateEnum::ThreeStars,
                                                  LevelStateEnum::Open}));
    EXPECT_EQ(menu.loader->LevelNumber(), 0) << "nothing is started";
}

} // namespace
