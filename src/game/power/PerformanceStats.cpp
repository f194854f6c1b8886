#include "game/power/PerformanceStats.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/render/RenderSystem.h"
#include "game/core/Style.h"
#include "game/power/PowerManager.h"
#include "game/progress/SaveManager.h"

namespace rivulet::game {
namespace {

constexpr int kFullQuality = 1;
constexpr int kLowQuality = 0;

} // namespace

void PerformanceStats::Awake() {
    if (!frameCost)
        frameCost = []() -> std::optional<float> {
            // Without a renderer (a bare world) every frame is all the work there is. A
            // headless renderer draws no pixels, so its frames tell nothing of the device:
            // a busy machine must not turn a headless run's look down halfway through.
            const engine::RenderSystem* renderer = engine::RenderSystem::Current();
            if (renderer && (!renderer->DrewLastFrame() || !renderer->Backend().DrawsPixels()))
                return std::nullopt;
            return engine::Time::FrameCost();
        };
}

void PerformanceStats::Start() {
    if (PowerManager* power = PowerManager::InstanceIfAny()) power->SetFPS(PowerManager::kActiveFrameRate);
    if (SaveManager* save = SaveManager::Instance()) save->SetQualityLevel(kFullQuality);
    ReplaceRoutine(test_, TestAfterDelay());
}

void PerformanceStats::OnEnable() {
    gameObject->GetWorld().scenes.Loaded.Subscribe(this, &PerformanceStats::OnSceneLoaded);
}

void PerformanceStats::OnDisable() {
    gameObject->GetWorld().scenes.Loaded.Unsubscribe(this, &PerformanceStats::OnSceneLoaded);
}

void PerformanceStats::Update() {
    if (framesToIgnore_ > 0) {
        --framesToIgnore_;
        return;
    }
    const std::optional<float> cost = frameCost();
    if (!cost) return;
    totalCost_ += *cost;
    ++measuredFrames_;
    avgUpdateTime = static_cast<float>(totalCost_ / measuredFrames_);
}

void PerformanceStats::OnSceneLoaded(engine::Scene* /*scene*/) {
    framesToIgnore_ = kFramesIgnoredAfterLoad;
}

engine::Routine PerformanceStats::TestAfterDelay() {
    // Real seconds, so that a paused game is still measured on time.
    co_await engine::SecondsRealtime{kTestDelay};
    TestFPS();
}

void PerformanceStats::TestFPS() {
    if (avgUpdateTime > kSlowFrameSeconds)
        if (SaveManager* save = SaveManager::Instance()) save->SetQualityLevel(kLowQuality);
    ApplySettings();
}

void PerformanceStats::ApplySettings() {
    Style::Instance()->UpdateQualitySettings();
}

void PerformanceStats::Restart() {
    engine::Time::SetScale(1.0f);
}

} // namespace rivulet::game
