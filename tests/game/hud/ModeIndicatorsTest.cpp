// The turn counter, the water bar and the mode signs, fed by the real rules.

#include "engine/core/GameObject.h"
#include "engine/render/TextMesh.h"
#include "game/hud/GameModeSigns.h"
#include "game/hud/StepsIndicator.h"
#include "game/hud/WaterIndicator.h"
#include "game/rules/RulesBench.h"

#include <gtest/gtest.h>

using namespace rivulet;
using namespace rivulet::game;
using rivulet::testing::RulesBench;
namespace rt = rivulet::testing;

namespace {

// Each test makes its RulesBench before calling this and steps the bench once afterwards, before
// it reads the counter.
StepsIndicator* MakeStepsIndicator() {
    engine::GameObject* object = engine::GameObject::Create("StepsIndicator");
    auto* indicator = object->AddComponent<StepsIndicator>();
    indicator->counter =
        engine::GameObject::Create("Counter", &object->transform)->AddComponent<engine::TextMesh>();
    return indicator;
}

WaterIndicator* MakeWaterIndicator() {
    engine::GameObject* object = engine::GameObject::Create("WaterIndicator");
    auto* indicator = object->AddComponent<WaterIndicator>();
    engine::GameObject* bar = engine::GameObject::Create("Bar", &object->transform);
    // Three different scales, so that a change to the wrong axis shows. The length along z starts
    // at 1, which lets it be read directly as the share of water left.
    bar->transform.SetLocalScale({0.3f, 0.2f, 1.0f});
    indicator->waterIndicator = &bar->transform;
    return indicator;
}

GameModeSigns* MakeSigns() {
    engine::GameObject* object = engine::GameObject::Create("Signs");
    // Away from the origin, so that a sign placed at the holder's position can be told from one
    // left at zero.
    object->transform.SetPosition({2.0f, 0.0f, -1.0f});
    auto* signs = object->AddComponent<GameModeSigns>();
    // Each template creates an object with a name of its own, and that name is how the test sees
    // which template was used.
    signs->stepsSignTemplate = engine::ObjectTemplate("StepsSign", [](engine::Transform* parent) {
        return engine::GameObject::Create("StepsSign", parent);
    });
    signs->waterSignTemplate = engine::ObjectTemplate("WaterSign", [](engine::Transform* parent) {
        return engine::GameObject::Create("WaterSign", parent);
    });
    signs->unlimitedSignTemplate = engine::ObjectTemplate("UnlimitedSign", [](engine::Transform* parent) {
        return engine::GameObject::Create("UnlimitedSign", parent);
    });
    return signs;
}

// Reads the animation of the shared Indicator base, so it serves the turn counter and the water
// bar alike.
bool Pulsing(const Indicator& indicator) {
    return indicator.animation.IsRunning();
}

TEST(StepsIndicator, CountsTurnsLeftAndPulsesOnEveryChange) {
    RulesBench bench(rt::Steps(12));
    StepsIndicator* indicator = MakeStepsIndicator();
    bench.test.Step();
    EXPECT_EQ(indicator->counter->Text(), "12");
    EXPECT_FALSE(Pulsing(*indicator)) << "the full budget at start does not pulse";

    bench.Play();
    bench.Turn();
    EXPECT_EQ(indicator->counter->Text(), "11");
    EXPECT_TRUE(Pulsing(*indicator));

    bench.Turn();
    // Lets the pulses of the two turns run out. A pulse seen after the undo can then come only
    // from the undo.
    bench.test.StepSeconds(1.0f);
    ASSERT_FALSE(Pulsing(*indicator));
    bench.Undo();
    EXPECT_EQ(indicator->counter->Text(), "11");
    EXPECT_TRUE(Pulsing(*indicator)) << "a turn taken back pulses too";

    // The count stands at 11 after the undo, so twelve turns bring it to -1, and the turn after
    // the wait to -2. The rules keep counting below zero while the text stops at 0, and a change
    // still pulses although the text stays the same.
    for (int i = 0; i < 12; ++i)
        bench.Turn(); // one past the budget
    bench.test.StepSeconds(1.0f);
    bench.Turn();
    EXPECT_EQ(bench.rules->StepsCountdown, -2);
    EXPECT_EQ(indicator->counter->Text(), "0");
    EXPECT_TRUE(Pulsing(*indicator));
}

TEST(StepsIndicator, ARestartShowsTheFullBudgetWithoutAPulse) {
    RulesBench bench(rt::Steps(12));
    StepsIndicator* indicator = MakeStepsIndicator();
    bench.test.Step();
    bench.Play();
    bench.Turn();
    bench.Turn();
    // The turns' own pulses have to end first, or they would be taken for one started by the
    // restart.
    bench.test.StepSeconds(1.0f);

    bench.rules->OnRestart();
    EXPECT_EQ(indicator->counter->Text(), "12");
    EXPECT_FALSE(Pulsing(*indicator));
}

TEST(StepsIndicator, APulseScalesByTheCurveAndSettlesOnItsEnd) {
    RulesBench bench(rt::Steps(12));
    StepsIndicator* indicator = MakeStepsIndicator();
    // Set before the first step and different from 1, so the test shows that a pulse scales around
    // the indicator's own size and returns to 2, not to 1.
    indicator->transform->SetLocalScale(glm::vec3(2.0f));
    bench.test.Step();
    bench.Play();
    bench.Turn();
    // Only a few frames in, while the pulse is still above its resting size.
    bench.test.Step(3);
    EXPECT_GT(indicator->transform->LocalScale().x, 2.0f) << "the shipped pulse swells first";
    bench.test.StepSeconds(1.0f);
    EXPECT_NEAR(indicator->transform->LocalScale().x, 2.0f, 1e-4f);
}

TEST(WaterIndicator, TheBarShortensByTheShareLostAndPulsesPerUnit) {
    RulesBench bench(rt::Water(20));
    WaterIndicator* indicator = MakeWaterIndicator();
    bench.test.Step();
    const engine::Transform& bar = *indicator->waterIndicator;
    EXPECT_FLOAT_EQ(bar.LocalScale().z, 1.0f);
    EXPECT_FALSE(Pulsing(*indicator));

    bench.Play();
    bench.WaterfallOn();
    bench.test.StepSeconds(0.5f);
    // One unit of 20 is a share of 0.05. After half a second one unit is gone, leaving 0.95, and
    // after a second and a half three are gone, leaving 0.85.
    EXPECT_FLOAT_EQ(bar.LocalScale().z, 0.95f);
    EXPECT_FLOAT_EQ(bar.LocalScale().x, 0.3f) << "only the length changes";
    EXPECT_TRUE(Pulsing(*indicator));

    bench.test.StepSeconds(1.0f);
    EXPECT_FLOAT_EQ(bar.LocalScale().z, 0.85f);

    // The waterfall stops before the restart, so no further loss can shorten the bar again.
    bench.WaterfallOff();
    bench.rules->OnRestart();
    EXPECT_FLOAT_EQ(indicator->scale.z, 1.0f);
}

TEST(WaterIndicator, ANegativeCountKeepsTheBarsLastLength) {
    RulesBench bench(rt::Water(20));
    WaterIndicator* indicator = MakeWaterIndicator();
    bench.test.Step();
    // The ticks are given by hand, without the rules. 5 of 20 sets the length to 0.25, and the -1
    // that follows leaves that length alone but is still remembered as the previous tick.
    indicator->WaterTick(20, 5);
    indicator->WaterTick(20, -1);
    EXPECT_FLOAT_EQ(indicator->waterIndicator->LocalScale().z, 0.25f);
    EXPECT_EQ(indicator->prevTick, -1);
}

TEST(ModeSigns, EachModeGetsItsSignSimpleTheOneOfNoBudget) {
    struct Case {
        LevelFeatures features;
        std::string sign;
    };
    for (const Case& c : {Case{rt::Steps(5), "StepsSign"}, Case{rt::Water(5), "WaterSign"},
                          Case{rt::Simple(), "UnlimitedSign"}}) {
        // Built anew on each pass, so every mode starts with its own rules and the signs of the
        // pass before are not counted.
        RulesBench bench(c.features);
        StepsIndicator* steps = MakeStepsIndicator();
        WaterIndicator* water = MakeWaterIndicator();
        GameModeSigns* signs = MakeSigns();
        bench.test.Step();

        // Both indicators are made in every mode, and the one that does not fit has to switch
        // itself off. In the simple mode both do.
        EXPECT_EQ(steps->gameObject->ActiveSelf(), c.features.GameMode == GameModesEnum::LimitedSteps);
        EXPECT_EQ(water->gameObject->ActiveSelf(), c.features.GameMode == GameModesEnum::LimitedWater);
        ASSERT_EQ(signs->transform->ChildCount(), 1);
        const engine::Transform* placed = signs->transform->GetChild(0);
        EXPECT_EQ(placed->gameObject->Name(), c.sign);
        EXPECT_EQ(placed->Position(), glm::vec3(2.0f, 0.0f, -1.0f));
    }
}

} // namespace
