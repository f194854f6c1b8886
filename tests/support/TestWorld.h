#pragma once
// A headless world for game tests: real scenes and components, no window, GL or audio,
// stepped at a fixed frame time. Each TestWorld gets a fresh, empty data folder, so a
// test starts as a fresh install and leaves nothing behind, and the game believes it is an
// ordinary day (no season's looks) until the test says otherwise.

#include "engine/core/CalendarDate.h"
#include "engine/core/World.h"

#include <filesystem>
#include <functional>

namespace rivulet::testing {

class TestWorld {
public:
    static constexpr engine::CalendarDate kOrdinaryDay{2026, 6, 15};

    // 60 frames per second unless told otherwise.
    explicit TestWorld(float frameTime = 1.0f / 60.0f);
    ~TestWorld();
    TestWorld(const TestWorld&) = delete;
    TestWorld& operator=(const TestWorld&) = delete;

    engine::World world;

    float FrameTime() const { return frameTime_; }
    void SetFrameTime(float seconds) { frameTime_ = seconds; }

    void Step(int frames = 1);
    // Steps the given time in whole frames (rounded up).
    void StepSeconds(float seconds);
    // Steps until `done` holds (checked before each frame) or maxFrames have run.
    bool RunUntil(const std::function<bool()>& done, int maxFrames = 6000);

    // Loads a registered scene at once, as start-up does; null when it is not registered.
    engine::Scene* LoadScene(const std::string& name);

    const std::filesystem::path& DataFolder() const { return dataFolder_; }

private:
    float frameTime_;
    std::filesystem::path dataFolder_;
    std::filesystem::path previousDataFolder_;
};

} // namespace rivulet::testing
