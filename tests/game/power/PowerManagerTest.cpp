// The frame rate follows the player: 30 three seconds after the last input, 60 again at once
// on a tap, a drag, a pinch, a key or the pointer moving, 60 held through the end of a level until the next
// input, 15 while the window is in the background.

#include "game/power/PowerManager.h"

#include "engine/app/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/input/InputSystem.h"
#include "game/board/Shape.h"
#include "game/rules/GameManager.h"
#include "game/rules/GameModeManager.h"
#include "game/rules/RulesBench.h"
#include "game/scenes/LevelSceneRules.h"
#include "game/water/ConnectionManager.h"
#include "game/water/WaterKit.h"
#include "game/widgets/UserActivity.h"

#include <gtest/gtest.h>

namespace {

using namespace rivulet;
using namespace rivulet::game;

// The row of two straights (RowOfTwoLevel): turning B once wins, and turning A (with a budget
// of one turn) loses.
struct PoweredLevel : rivulet::testing::WaterScene {
    explicit PoweredLevel(LevelFeatures features) {
        power = engine::GameObject::Create("Power")->AddComponent<PowerManager>();
        AddRulesToLevelScene(*session);
        const rivulet::testing::RowOfTwo row = rivulet::testing::RowOfTwoLevel(features);
        a = row.a;
        b = row.b;
        Load(row.level);
        StartWater();
        session->gameModeManager()->OnSkyBecomeClear();
        test.Step();
    }
    int Target() const { return engine::Time::TargetFrameRate(); }

    PowerManager* power = nullptr;
    int a = 0;
    int b = 0;
};

TEST(PowerManager, ThreeSecondsWithoutInputDropTo30WhileWaterFlowsAndATapRestores60AtOnce) {
    PoweredLevel level(rivulet::testing::Simple());
    level.Tap(level.a); // water runs into the turned piece from here on
    EXPECT_EQ(level.Target(), 60);
    level.test.StepSeconds(2.9f);
    EXPECT_EQ(level.Target(), 60);
    level.test.StepSeconds(0.2f);
    EXPECT_FALSE(level.Spilling().empty()) << "the water still runs: it spills from the turned row";
    EXPECT_EQ(level.Target(), 30);

    level.PieceAt(level.b)->OnClick(); // a tap's own report, without the pointer's
    EXPECT_EQ(level.Target(), 60);
    EXPECT_FLOAT_EQ(level.power->delayBeforeIdle, PowerManager::kIdleDelay) << "a fresh countdown";
}

TEST(PowerManager, EachActivityRestartsTheCountdown) {
    PoweredLevel level(rivulet::testing::Simple());
    level.Tap(level.a); // a first tap sets up the pointer's way in
    engine::InputSystem& input = *engine::InputSystem::Current();
    // Fingers that come down before the rate drops and rest there are no activity; moving
    // them is, so the view never stutters under a drag or a pinch.
    const struct {
        const char* what;
        std::function<void()> before;
        std::function<void()> act;
    } activities[] = {
        {"a button press", [] {}, [] { UserActivity::Report(); }},
        {"a drag",
         [&] {
             input.MouseButton(true, {100, 100});
         },
         [&] {
             for (int i = 1; i <= 3; ++i) {
                 input.MouseMoved({100.0f + 30.0f * static_cast<float>(i), 100});
                 level.test.Step();
             }
             input.MouseButton(false, {190, 100});
         }},
        {"a pinch",
         [&] {
             input.FingerDown(1, {400, 300});
             input.FingerDown(2, {600, 300});
         },
         [&] {
             input.FingerMoved(1, {350, 300});
             input.FingerMoved(2, {650, 300});
             level.test.Step();
             input.FingerUp(1, {350, 300});
             input.FingerUp(2, {650, 300});
         }},
        {"a key", [] {}, [&] { input.KeyDown({' '}); }},
        {"a wheel notch", [] {}, [&] { input.MouseWheel(-1.0f, false); }},
        {"the pointer moving", [] {},
         [&] {
             input.MouseMoved({320, 240});
         }},
        {"a scene load", [] {}, [&] { level.power->AfterSceneLoad("Menu"); }},
    };
    for (const auto& activity : activities) {
        activity.before();
        level.test.StepSeconds(3.5f);
        ASSERT_EQ(level.Target(), 30) << activity.what;
        activity.act();
        level.test.Step();
        EXPECT_EQ(level.Target(), 60) << activity.what;
        level.test.StepSeconds(2.5f);
        EXPECT_EQ(level.Target(), 60) << activity.what << " gave three seconds from its end";
    }
}

TEST(PowerManager, TheEndOfALevelHolds60UntilTheNextInput) {
    const struct {
        const char* end;
        LevelFeatures features;
        bool takesA;
    } ends[] = {{"a win", rivulet::testing::Steps(10), false}, {"a loss", rivulet::testing::Steps(1), true}};
    for (const auto& end : ends) {
        PoweredLevel level(end.features);
        level.Tap(end.takesA ? level.a : level.b);
        ASSERT_TRUE(level.Settle()) << end.end;
        level.test.StepSeconds(1.0f);
        ASSERT_FALSE(level.session->gameRunning()) << end.end << " ended the level";
        level.test.StepSeconds(10.0f);
        EXPECT_EQ(level.Target(), 60) << end.end;
        EXPECT_EQ(level.power->delayBeforeIdle, 0.0f) << end.end;

        UserActivity::Report();
        level.test.StepSeconds(3.1f);
        EXPECT_EQ(level.Target(), 30) << end.end << ": the next input starts the countdown again";
    }
}

TEST(PowerManager, ABackgroundWindowRunsAt15UntilItHasTheFocusAgain) {
    PoweredLevel level(rivulet::testing::Simple());
    engine::Application::SetFocused(false);
    level.test.Step();
    EXPECT_EQ(level.Target(), 15);
    level.test.StepSeconds(5.0f);
    EXPECT_EQ(level.Target(), 15) << "no countdown raises it";
    engine::Application::SetFocused(true);
    EXPECT_EQ(level.Target(), 60);

    level.power->DeepIdle();
    EXPECT_EQ(level.Target(), 15);
    level.power->Idle();
    EXPECT_EQ(level.Target(), 30);
    level.power->SetFPS(24);
    EXPECT_EQ(level.Target(), 24);
}

} // namespace
