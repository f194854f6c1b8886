#pragma once
// Measures at every start of the game how fast this device makes a frame, and drops to the
// low-quality look (no shadows, adjusted channel shading) on a slow one. The quality level is
// stored as 1 when the game starts; 15 seconds later it becomes 0 if a frame took more than
// 50 ms to make on average, and the look is applied. So a device is measured again each run.
//
// The average is the mean over the whole measuring window, so one hitch cannot decide it,
// and the first frames after each scene load (building the scene, first uploads) are left
// out. It judges the time a frame takes to make, not the time between frames: a game held
// at 15 frames a second to save power is not a slow device. Only frames that were drawn
// count, since a still screen costs next to nothing and says nothing of the drawing the
// quality level is about.

#include "engine/core/Behaviour.h"
#include "engine/core/Routine.h"

#include <functional>
#include <optional>

namespace rivulet::engine {
class Scene;
}

namespace rivulet::game {

class PerformanceStats : public engine::Behaviour {
public:
    // Seconds from the start to the quality test.
    static constexpr float kTestDelay = 15.0f;
    // Mean seconds per frame above which the device is slow (slower than 20 frames a second).
    static constexpr float kSlowFrameSeconds = 0.05f;
    // Frames left out of the average after a scene load and after the start.
    static constexpr int kFramesIgnoredAfterLoad = 30;

    // The mean cost of the frames measured so far, in seconds; 0 before the first.
    float avgUpdateTime = 0.0f;
    // The cost of the frame before, or none when it drew nothing: the engine's measure unless
    // a test stands in a device.
    std::function<std::optional<float>()> frameCost;

    // Stores quality 0 when the average is slow, then applies the stored level.
    void TestFPS();
    // Applies the stored quality level to the look.
    void ApplySettings();
    // Sets the time scale back to 1.
    void Restart();

    // Frames counted into the average so far.
    int MeasuredFrames() const { return measuredFrames_; }

protected:
    void Awake() override;
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    engine::Routine TestAfterDelay();
    void OnSceneLoaded(engine::Scene* scene);

    engine::RoutineHandle test_;
    int framesToIgnore_ = kFramesIgnoredAfterLoad;
    int measuredFrames_ = 0;
    double totalCost_ = 0.0;
};

} // namespace rivulet::game
