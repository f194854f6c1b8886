#include "engine/app/FrameLoop.h"

#include "engine/app/Application.h"
#include "engine/app/Window.h"
#include "engine/render/RenderSystem.h"

#include <SDL.h>
#include <algorithm>

namespace rivulet::engine {
namespace {

constexpr double LongestStep = 0.1;
constexpr int FallbackFrameRate = 60;

uint64_t Now() {
    return SDL_GetPerformanceCounter();
}
double Frequency() {
    return static_cast<double>(SDL_GetPerformanceFrequency());
}

} // namespace

FrameLoop::FrameLoop(World& world, Window& window, RenderSystem& renderer)
    : world_(world), window_(window), renderer_(renderer) {}

int FrameLoop::Run(int maxFrames) {
    Application::SetInteractive(true);
    int frames = 0;
    uint64_t previous = Now();
    uint64_t deadline = previous;
    while (!Application::QuitRequested() && (maxFrames <= 0 || frames < maxFrames)) {
        PumpEvents();
        if (Application::QuitRequested()) break;

        const uint64_t start = Now();
        const double elapsed = static_cast<double>(start - previous) / Frequency();
        previous = start;
        world_.Step(static_cast<float>(std::min(elapsed, LongestStep)));
        if (renderer_.DrewLastFrame()) {
            // A software driver does much of its drawing here, so it counts to the frame's cost.
            const uint64_t swapStart = Now();
            window_.SwapBuffers();
            world_.time.frameCost += static_cast<float>(static_cast<double>(Now() - swapStart) / Frequency());
            ++framesDrawn_;
        }
        ++frames;

        const auto interval = static_cast<uint64_t>(FrameInterval() * Frequency());
        deadline += interval;
        const uint64_t now = Now();
        // After a stall the schedule starts again from now rather than racing to catch up.
        if (deadline + interval < now) deadline = now;
        WaitUntil(deadline);
    }
    Application::SetInteractive(false);
    return frames;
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
        if (event.key.keysym.sym == SDLK_F11 && !event.key.repeat) {
            window_.ToggleFullscreen();
            renderer_.RequestRedraw();
        }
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

double FrameLoop::FrameInterval() const {
    const int rate = world_.time.targetFrameRate > 0 ? world_.time.targetFrameRate : FallbackFrameRate;
    return 1.0 / rate;
}

void FrameLoop::WaitUntil(uint64_t deadline) const {
    const uint64_t now = Now();
    if (deadline <= now) return;
    // Whole milliseconds, rounded down: the deadlines run on a fixed schedule, so a frame
    // that starts a fraction early is made up by the next wait, and nothing spins a core.
    const auto milliseconds = static_cast<Uint32>(static_cast<double>(deadline - now) / Frequency() * 1000.0);
    if (milliseconds > 0) SDL_Delay(milliseconds);
}

} // namespace rivulet::engine
