#pragma once
// The window's frame loop: events, one world step, a redraw only when something visible
// changed, and a limiter that holds the world's target frame rate.
//
// Each frame:
//   1. every pending SDL event goes to the event hook (the input layer) and to the loop's
//      own handling: quit, focus, resize and expose, F11 for fullscreen;
//   2. the world steps by the real time since the last frame (at most 0.1 s, so a stall
//      does not turn into one huge jump);
//   3. if the render system drew during the step, the window's buffers swap;
//   4. before the next frame the limiter sleeps until it is due (TimeState::targetFrameRate;
//      60 when it is 0 or less, since vsync alone paces nothing while no frame is drawn).
// A still screen therefore costs one world step per frame and no drawing. After a scene's
// first two frames and again three seconds after its load, and once the picture has come to
// rest after moving, the memory freed meanwhile goes back to the system (FreedMemory.h).

#include "engine/app/FrameLimiter.h"
#include "engine/core/World.h"

#include <functional>
#include <optional>

union SDL_Event;

namespace rivulet::engine {

class RenderSystem;
class Window;

class FrameLoop {
public:
    using EventHook = std::function<void(const SDL_Event&)>;

    // Follows Application's fullscreen wish from here on, starting from the window's state.
    FrameLoop(World& world, Window& window, RenderSystem& renderer);
    ~FrameLoop();
    FrameLoop(const FrameLoop&) = delete;
    FrameLoop& operator=(const FrameLoop&) = delete;

    // Called for every SDL event before the loop's own handling.
    void SetEventHook(EventHook hook) { hook_ = std::move(hook); }
    // Drawn over every frame before the swap (the tool overlay). With one set, every frame
    // redraws the scene first, since the overlay changes whenever the pointer moves.
    void SetOverlay(std::function<void()> draw) { overlay_ = std::move(draw); }

    // Runs until Application::Quit, the window is closed, or `maxFrames` frames have run
    // (0: no limit). Returns the number of frames run.
    int Run(int maxFrames = 0);

    uint64_t FramesDrawn() const { return framesDrawn_; }

private:
    void PumpEvents();
    void ReleaseMemoryOnceSettled();
    void ReleaseMemoryAtRest();
    void Handle(const SDL_Event& event);

    World& world_;
    Window& window_;
    RenderSystem& renderer_;
    EventHook hook_;
    std::function<void()> overlay_;
    FrameLimiter limiter_;
    uint64_t framesDrawn_ = 0;
    bool movedSinceRelease_ = false;
    int undrawnFrames_ = 0;
    // When the last scene loaded, until its memory went back. The game's first scene may
    // load before the loop exists, so the loop's start counts as a load.
    std::optional<FrameLimiter::Clock::time_point> lastLoad_ = FrameLimiter::Clock::now();
    int framesDrawnSinceLoad_ = 0;
    uint64_t fullscreenSubscription_ = 0;
    uint64_t sceneLoadSubscription_ = 0;
};

} // namespace rivulet::engine
