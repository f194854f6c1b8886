// The quality test at start-up: a device that makes its frames slower than 20 a second on
// average gets the low-quality look 15 seconds after the start, a faster one keeps full
// quality, and neither a single hitch, the frames of a scene load, nor a rate held low on
// purpose decides it.

#include "game/power/PerformanceStats.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/render/RenderSettings.h"
#include "game/core/MaterialLibrary.h"
#include "game/core/Style.h"
#include "game/power/PowerManager.h"
#include "game/progress/SaveManager.h"
#include "support/TestWorld.h"

#include <gtest/gtest.h>

namespace {

using namespace rivulet;
using namespace rivulet::game;

// A device whose frames cost `cost` seconds to make, stepped at `frameTime` seconds apart.
struct Device {
    explicit Device(float frameTime) : test(frameTime) {
        test.world.scenes.Register("Menu",
                                   [](engine::Scene&) { engine::GameObject::Create("Menu content"); });
        engine::GameObject* object = engine::GameObject::Create("Power");
        save = object->AddComponent<SaveManager>();
        power = object->AddComponent<PowerManager>();
        stats = object->AddComponent<PerformanceStats>();
        stats->frameCost = [this]() -> std::optional<float> {
            if (!drawn) return std::nullopt;
            return cost;
        };
        save->SetQualityLevel(0); // last run's verdict, which this run measures afresh
        test.Step();
    }
    void Run(float seconds, float frameCost) {
        cost = frameCost;
        test.StepSeconds(seconds);
    }
    bool Shadows() const { return engine::RenderSettings::Get().ShadowsEnabled(); }

    rivulet::testing::TestWorld test;
    SaveManager* save = nullptr;
    PowerManager* power = nullptr;
    PerformanceStats* stats = nullptr;
    float cost = 0.0f;
    bool drawn = true;
};

TEST(PerformanceStats, TheMeanFrameCostOverFifteenSecondsDecidesTheQuality) {
    const struct {
        const char* device;
        float frameTime;
        float frameCost;
        int quality;
    } devices[] = {
        {"25 frames a second", 1.0f / 25.0f, 1.0f / 25.0f, 1},
        {"15 frames a second", 1.0f / 15.0f, 1.0f / 15.0f, 0},
        {"60 frames a second", 1.0f / 60.0f, 0.004f, 1},
        {"held at 15 to save power, each frame made in 5 ms", 1.0f / 15.0f, 0.005f, 1},
    };
    for (const auto& device : devices) {
        Device run(device.frameTime);
        EXPECT_EQ(run.save->QualityLevel(), 1) << device.device << ": stored as full when the game starts";
        EXPECT_EQ(engine::Time::TargetFrameRate(), 60) << device.device;
        run.Run(14.5f, device.frameCost);
        EXPECT_EQ(run.save->QualityLevel(), 1) << device.device << ": nothing decided before 15 s";
        run.Run(1.0f, device.frameCost);
        EXPECT_EQ(run.save->QualityLevel(), device.quality) << device.device;
        EXPECT_EQ(run.Shadows(), device.quality == 1) << device.device << ": the look follows";
        EXPECT_NEAR(run.stats->avgUpdateTime, device.frameCost, 1e-4f) << device.device;
    }
}

TEST(PerformanceStats, OneHitchNearTheEndDoesNotDecide) {
    Device run(1.0f / 60.0f);
    run.Run(14.9f, 0.01f);
    // One frame of nearly a second, a few frames before the test: an average that forgets
    // within ten frames would still hold it then.
    run.Run(1.0f / 60.0f, 0.9f);
    run.Run(0.3f, 0.01f);
    EXPECT_EQ(run.save->QualityLevel(), 1);
    EXPECT_TRUE(run.Shadows());
}

TEST(PerformanceStats, TheFramesAfterASceneLoadAreLeftOut) {
    Device run(1.0f / 60.0f);
    run.Run(2.0f, 0.01f);
    const int before = run.stats->MeasuredFrames();
    run.test.world.scenes.LoadNow("Menu");
    // Building the scene and its first uploads: slow, and not the device's usual pace.
    run.Run(PerformanceStats::kFramesIgnoredAfterLoad / 60.0f, 0.5f);
    EXPECT_EQ(run.stats->MeasuredFrames(), before);
    run.Run(14.0f, 0.01f);
    EXPECT_EQ(run.save->QualityLevel(), 1);
    EXPECT_NEAR(run.stats->avgUpdateTime, 0.01f, 1e-4f);
}

TEST(PerformanceStats, OnlyDrawnFramesCount) {
    // A slow device showing a still menu: the frames that draw are slow, the rest cost nothing.
    Device run(1.0f / 60.0f);
    for (int second = 0; second < 16; ++second) {
        run.drawn = true;
        run.Run(0.1f, 0.2f);
        run.drawn = false;
        run.Run(0.9f, 0.0005f);
    }
    EXPECT_EQ(run.save->QualityLevel(), 0);
    EXPECT_NEAR(run.stats->avgUpdateTime, 0.2f, 1e-4f);
}

TEST(PerformanceStats, RestartSetsTheTimeScaleBackToOne) {
    Device run(1.0f / 60.0f);
    engine::Time::SetScale(0.0f);
    run.stats->Restart();
    EXPECT_EQ(engine::Time::Scale(), 1.0f);
}

} // namespace
