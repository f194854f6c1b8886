#include "engine/app/FrameLoop.h"

#include "engine/app/Application.h"
#include "engine/app/FreedMemory.h"
#include "engine/app/Window.h"
#include "engine/render/RenderSystem.h"

#include <SDL.h>
#include <algorithm>

namespace rivulet::engine {
namespace {

constexpr double LongestStep = 0.1;
// Undrawn frames after which a picture counts as at rest.
constexpr int RestFrames = 10;
// Time after a scene's load by which its building, first upload and shader compiling are
// over, all of which free far more than they keep.
constexpr std::chrono::milliseconds SettleTime{3000};
// A scene's first frames compile its shaders and fill the driver's copies, and leave the
// most behind: what they freed goes back once this many frames have been drawn.
constexpr int FirstFrames = 2;

} // namespace

FrameLoop::FrameLoop(World& world, Window& window, RenderSystem& renderer)
    : world_(world), window_(window), renderer_(renderer) {
    Application::SetFullscreen(window_.IsFullscreen());
    fullscreenSubscription_ = Application::FullscreenChanged().Subscribe([this](bool fullscreen) {
        window_.SetFullscreen(fullscreen);
        renderer_.RequestRedraw();
    });
    sceneLoadSubscription_ = world_.scenes.Loaded.Subscribe([this](Scene*) {
        lastLoad_ = FrameLimiter::Clock::now();
        framesDrawnSinceLoad_ = 0;
    });
}

FrameLoop::~FrameLoop() {
    Application::FullscreenChanged().Unsubscribe(fullscreenSubscription_);
    world_.scenes.Loaded.Unsubscribe(sceneLoadSubscription_);
}

int FrameLoop::Run(int maxFrames) {
    Application::SetInteractive(true);
    ReturnLargeBlocksAtOnce();
    int frames = 0;
    auto previous = FrameLimiter::Clock::now();
    while (!Application::QuitRequested() && (maxFrames <= 0 || frames < maxFrames)) {
        const auto start = limiter_.BeginFrame(world_.time.targetFrameRate);
        PumpEvents();
        if (Application::QuitRequested()) break;

        const double elapsed = std::chrono::duration<double>(start - previous).count();
        previous = start;
        if (overlay_) renderer_.RequestRedraw();
        world_.Step(static_cast<float>(std::min(elapsed, LongestStep)));
        if (overlay_ && renderer_.DrewLastFrame()) overlay_();
        if (renderer_.DrewLastFrame()) {
            // A software driver does much of its drawing here, so it counts to the frame's cost.
            const auto swapStart = FrameLimiter::Clock::now();
            window_.SwapBuffers();
            world_.time.frameCost +=
                std::chrono::duration<float>(FrameLimiter::Clock::now() - swapStart).count();
            ++framesDrawn_;
        }
        ReleaseMemoryOnceSettled();
        ReleaseMemoryAtRest();
        ++frames;
    }
    Application::SetInteractive(false);
    return frames;
}

// A scene that keeps moving (a pulsing hint, a running animation) may not come to rest for
// a long while, so what its start freed goes back once it has settled in as well.
void FrameLoop::ReleaseMemoryOnceSettled() {
    if (!lastLoad_) return;
    if (renderer_.DrewLastFrame() && ++framesDrawnSinceLoad_ == FirstFrames) ReleaseFreedMemory();
    if (FrameLimiter::Clock::now() - *lastLoad_ < SettleTime) return;
    ReleaseFreedMemory();
    lastLoad_.reset();
}

void FrameLoop::ReleaseMemoryAtRest() {
    if (renderer_.DrewLastFrame()) {
        movedSinceRelease_ = true;
        undrawnFrames_ = 0;
    } else if (movedSinceRelease_ && ++undrawnFrames_ >= RestFrames) {
        ReleaseFreedMemory();
        movedSinceRelease_ = false;
    }
}

void FrameLoop::PumpEvents() {
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
        if (hook_) hook_(event);
        Handle(event);
    }
}

void FrameLoop::Handle(const SDL_Event& event) {
    switch (event.type) {
    case SDL_QUIT:
        Application::Quit();
        break;
    case SDL_KEYDOWN:
        if (event.key.keysym.sym == SDLK_F11 && !event.key.repeat)
            Application::SetFullscreen(!Application::IsFullscreen());
        break;
    case SDL_WINDOWEVENT:
        if (event.window.windowID != window_.Id()) break;
        switch (event.window.event) {
        case SDL_WINDOWEVENT_FOCUS_GAINED:
            Application::SetFocused(true);
            break;
        case SDL_WINDOWEVENT_FOCUS_LOST:
            Application::SetFocused(false);
            break;
        case SDL_WINDOWEVENT_SIZE_CHANGED:
        case SDL_WINDOWEVENT_RESIZED:
            window_.PublishScreenSize();
            renderer_.RequestRedraw();
            break;
        case SDL_WINDOWEVENT_EXPOSED:
        case SDL_WINDOWEVENT_RESTORED:
            renderer_.RequestRedraw();
            break;
        case SDL_WINDOWEVENT_CLOSE:
            Application::Quit();
            break;
        default:
            break;
        }
        break;
    default:
        break;
    }
}

} // namespace rivulet::engine
