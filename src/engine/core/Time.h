#pragma once
// The world's clock. Frame time is scaled by the time scale; the smoothed frame time is
// an exponential average that motion uses so that one slow frame does not jerk.
// Tests run a fixed frame time and step frames explicitly (World::Step).

#include <cstdint>

namespace rivulet::engine {

struct TimeState {
    float deltaTime = 0; // scaled, seconds
    float unscaledDeltaTime = 0;
    float smoothDeltaTime = 0;
    double time = 0; // scaled time since start
    double unscaledTime = 0;
    float timeScale = 1;
    int targetFrameRate = 60; // the window loop's limiter honours it; <= 0 means no limit
    uint64_t frameCount = 0;
    // Seconds the last finished frame took to make: its world step, plus the buffer swap when
    // the window loop reports it; never the limiter's wait for the next frame. So a game held
    // at a low frame rate on purpose still reads as fast as the device is.
    float frameCost = 0;

    void Advance(float unscaledSeconds);
};

// Reads and writes the current world's clock.
namespace Time {
float DeltaTime();
float UnscaledDeltaTime();
float SmoothDeltaTime();
float SinceStart();
double SinceStartPrecise();
float Scale();
void SetScale(float scale);
int TargetFrameRate();
void SetTargetFrameRate(int framesPerSecond);
uint64_t FrameCount();
float FrameCost();
} // namespace Time

} // namespace rivulet::engine
