// The scenery's rest: it comes after a few quiet seconds of real time (a paused game comes
// to rest too), and each kind of stir ends it and starts the quiet afresh.
#include "support/TestWorld.h"

#include "engine/core/Scene.h"
#include "engine/input/InputSystem.h"
#include "engine/input/Keys.h"
#include "game/scenery/SceneryRest.h"
#include "game/widgets/UserActivity.h"

#include <functional>
#include <gtest/gtest.h>

using namespace rivulet;
using namespace rivulet::game;

namespace {

TEST(SceneryRest, ComesAfterAQuietWhileAndEachStirEndsIt) {
    struct Case {
        const char* name;
        std::function<void(engine::InputSystem&, rivulet::testing::TestWorld&)> stir;
    };
    const Case cases[] = {
        {"a press", [](auto&, auto&) { UserActivity::Report(); }},
        {"a key", [](engine::InputSystem& input, auto&) { input.KeyDown({engine::Keys::Space}); }},
        {"the mouse moving",
         [](engine::InputSystem& input, auto&) {
             input.MouseMoved({200.0f, 150.0f});
         }},
        {"a finger",
         [](engine::InputSystem& input, auto&) {
             input.FingerDown(1, {300.0f, 300.0f});
         }},
        {"back",
         [](engine::InputSystem& input, auto&) {
             input.BackKey(true);
             input.BackKey(false);
         }},
        {"a scene load",
         [](auto&, rivulet::testing::TestWorld& test) {
             test.world.scenes.Register("Somewhere", [](engine::Scene&) {});
             test.LoadScene("Somewhere");
         }},
    };
    for (const Case& c : cases) {
        rivulet::testing::TestWorld test;
        engine::InputSystem input(test.world);
        SceneryRest* rest = SceneryRest::Instance();
        // The game is paused: real seconds still count.
        test.world.time.timeScale = 0.0f;
        test.StepSeconds(SceneryRest::kStillAfter - 0.5f);
        EXPECT_FALSE(SceneryRest::AtRest()) << c.name;
        test.StepSeconds(1.0f);
        ASSERT_TRUE(SceneryRest::AtRest()) << c.name;

        c.stir(input, test);
        test.Step(2);
        EXPECT_FALSE(SceneryRest::AtRest()) << c.name;
        EXPECT_LT(rest->QuietSeconds(), 0.1f) << c.name;
        test.StepSeconds(SceneryRest::kStillAfter + 0.1f);
        EXPECT_TRUE(SceneryRest::AtRest()) << c.name << ": quiet again";
    }
}

} // namespace
