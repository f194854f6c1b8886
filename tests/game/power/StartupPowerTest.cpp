// The start-up scene carries the power settings, the quality test and the helpers that
// prepare rendering, and a development-only object that players never see.

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/render/Camera.h"
#include "game/flow/GameRun.h"
#include "game/power/PerformanceStats.h"
#include "game/power/PowerManager.h"

#include <gtest/gtest.h>

namespace {

using namespace rivulet;

TEST(StartupPower, TheStartupSceneRunsThePowerSettingsAndHidesDevelopmentObjects) {
    rivulet::testing::GameRun run;
    run.Boot();
    run.Step(2);
    ASSERT_NE(game::PowerManager::InstanceIfAny(), nullptr);
    EXPECT_NE(run.world->FindObjectOfType<game::PerformanceStats>(), nullptr);
    ASSERT_NE(engine::Camera::Main(), nullptr);
    EXPECT_TRUE(engine::Camera::Main()->DepthTextureEnabled());

    bool sawReadout = false;
    run.world->ForEachObject([&](engine::GameObject& object) {
        if (object.Name() != "Development readout") return;
        sawReadout = true;
        EXPECT_FALSE(object.ActiveSelf());
    });
    EXPECT_TRUE(sawReadout);

    // Nobody touches the menu: it comes to rest at 30 frames a second.
    run.StepSeconds(game::PowerManager::kIdleDelay + 0.5f);
    EXPECT_EQ(engine::Time::TargetFrameRate(), game::PowerManager::kIdleFrameRate);
}

} // namespace
