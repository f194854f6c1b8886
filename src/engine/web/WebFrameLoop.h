#pragma once
// The page's frame loop, on the browser's animation frames. Each animation frame that is
// due by the world's target frame rate (60 while someone plays, 30 at rest, 15 in the
// background: TimeState::targetFrameRate) steps the world once by the real time since the
// last step; the browser shows the canvas again only when the render system drew, so a
// still screen costs one world step per due frame and no drawing, as in the desktop's
// window. A hidden tab gets no animation frames at all.
//
// The number of frames drawn is the desktop's counter (FrameLoop::FramesDrawn); the page
// reads it as Module.framesDrawn, told after every drawn frame through Module.onFrameDrawn,
// and the number of world steps as Module.framesStepped.
//
// Full screen follows Application::SetFullscreen (the settings' switch), and the browser's
// own leaving of it (Escape) is told back to Application.

#include "engine/core/World.h"

#include <cstdint>
#include <emscripten/html5.h>

namespace rivulet::engine {

class RenderSystem;
class WebCanvas;

class WebFrameLoop {
public:
    WebFrameLoop(World& world, WebCanvas& canvas, RenderSystem& renderer);
    ~WebFrameLoop();
    WebFrameLoop(const WebFrameLoop&) = delete;
    WebFrameLoop& operator=(const WebFrameLoop&) = delete;

    // Asks for animation frames until Application::Quit; returns at once.
    void Start();
    uint64_t FramesDrawn() const { return framesDrawn_; }

private:
    static int OnAnimationFrame(double milliseconds, void* loop);
    static EM_BOOL OnFullscreenChange(int type, const EmscriptenFullscreenChangeEvent* event, void* loop);
    bool Frame(double milliseconds);

    World& world_;
    WebCanvas& canvas_;
    RenderSystem& renderer_;
    bool running_ = false;
    uint64_t fullscreenSubscription_ = 0;
    double lastStep_ = -1.0; // milliseconds, the animation frame's clock
    uint64_t framesDrawn_ = 0;
    uint64_t framesStepped_ = 0;
};

} // namespace rivulet::engine
