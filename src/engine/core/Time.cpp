#include "engine/core/Time.h"

#include "engine/core/World.h"

#include <algorithm>

namespace rivulet::engine {
namespace {
// Weight of the newest frame in the smoothed frame time.
constexpr float kSmoothing = 0.2f;
// A frame longer than this (a stall, a breakpoint) is clamped so motion does not jump.
constexpr float kMaxDeltaTime = 1.0f / 3.0f;
} // namespace

void TimeState::Advance(float unscaledSeconds) {
    unscaledDeltaTime = std::clamp(unscaledSeconds, 0.0f, kMaxDeltaTime);
    deltaTime = unscaledDeltaTime * timeScale;
    smoothDeltaTime =
        frameCount == 0 ? deltaTime : smoothDeltaTime + kSmoothing * (deltaTime - smoothDeltaTime);
    time += deltaTime;
    unscaledTime += unscaledDeltaTime;
    ++frameCount;
}

namespace Time {
float DeltaTime() {
    return World::Current().time.deltaTime;
}
float UnscaledDeltaTime() {
    return World::Current().time.unscaledDeltaTime;
}
float SmoothDeltaTime() {
    return World::Current().time.smoothDeltaTime;
}
float SinceStart() {
    return static_cast<float>(World::Current().time.time);
}
double SinceStartPrecise() {
    return World::Current().time.time;
}
float Scale() {
    return World::Current().time.timeScale;
}
void SetScale(float scale) {
    World::Current().time.timeScale = std::max(0.0f, scale);
}
int TargetFrameRate() {
    return World::Current().time.targetFrameRate;
}
void SetTargetFrameRate(int framesPerSecond) {
    World::Current().time.targetFrameRate = framesPerSecond;
}
uint64_t FrameCount() {
    return World::Current().time.frameCount;
}
float FrameCost() {
    return World::Current().time.frameCost;
}
} // namespace Time

} // namespace rivulet::engine
