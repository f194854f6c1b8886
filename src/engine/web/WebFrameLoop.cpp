/*
 * Steps the world from the browser's animation frames and keeps full screen in agreement between
 * Application and the page. Start registers the callback; each Frame then ends the loop, skips a
 * frame that comes too early, or follows the canvas size, steps the world and reports its counts
 * to the page. The loop registers its own address with the browser and Application, so it must
 * stay in place while it is in use.
 */
#include "engine/web/WebFrameLoop.h"

#include "engine/app/Application.h"
#include "engine/core/Log.h"
#include "engine/render/RenderSystem.h"
#include "engine/web/WebCanvas.h"

#include <algorithm>
#include <emscripten.h>
#include <emscripten/html5.h>

namespace rivulet::engine {
namespace {

// After a long gap, say 5 seconds in a hidden tab, the world moves on by 0.1 seconds only.
constexpr double kLongestStepSeconds = 0.1;
// Animation frames come with the display's jitter: a frame this early still counts as due,
// or a 60 Hz display would step a 60 frames-a-second world at 30.
constexpr double kEarlyMilliseconds = 2.0;

void TellThePage(uint64_t framesDrawn) {
    // The count crosses into JavaScript as a double, which is exact up to 2^53. The page's
    // onFrameDrawn hook is optional.
    EM_ASM(
        {
            Module.framesDrawn = $0;
            if (Module.onFrameDrawn) Module.onFrameDrawn($0);
        },
        static_cast<double>(framesDrawn));
}

void CountStep(uint64_t steps) {
    EM_ASM({ Module.framesStepped = $0; }, static_cast<double>(steps));
}

} // namespace

WebFrameLoop::WebFrameLoop(World& world, WebCanvas& canvas, RenderSystem& renderer)
    : world_(world), canvas_(canvas), renderer_(renderer) {
    // Set before subscribing, so taking over the page's present state does not call back into the
    // canvas.
    Application::SetFullscreen(canvas_.IsFullscreen());
    fullscreenSubscription_ = Application::FullscreenChanged().Subscribe([this](bool fullscreen) {
        canvas_.SetFullscreen(fullscreen);
        renderer_.RequestRedraw();
    });
    emscripten_set_fullscreenchange_callback(EMSCRIPTEN_EVENT_TARGET_DOCUMENT, this, EM_FALSE,
                                             &WebFrameLoop::OnFullscreenChange);
}

WebFrameLoop::~WebFrameLoop() {
    running_ = false;
    emscripten_set_fullscreenchange_callback(EMSCRIPTEN_EVENT_TARGET_DOCUMENT, nullptr, EM_FALSE, nullptr);
    Application::FullscreenChanged().Unsubscribe(fullscreenSubscription_);
    Application::SetInteractive(false);
}

EM_BOOL WebFrameLoop::OnFullscreenChange(int, const EmscriptenFullscreenChangeEvent* event, void* loop) {
    // Also covers changes the game did not ask for, such as the browser's own Escape. If this
    // reaches the subscriber above, the canvas already has that state and SetFullscreen returns at
    // once.
    Application::SetFullscreen(event->isFullscreen);
    static_cast<WebFrameLoop*>(loop)->renderer_.RequestRedraw();
    return EM_FALSE;
}

void WebFrameLoop::Start() {
    // A second registration would run Frame twice per animation frame.
    if (running_) return;
    running_ = true;
    Application::SetInteractive(true);
    TellThePage(framesDrawn_);
    emscripten_request_animation_frame_loop(&WebFrameLoop::OnAnimationFrame, this);
}

int WebFrameLoop::OnAnimationFrame(double milliseconds, void* loop) {
    return static_cast<WebFrameLoop*>(loop)->Frame(milliseconds) ? EM_TRUE : EM_FALSE;
}

bool WebFrameLoop::Frame(double milliseconds) {
    if (!running_) return false;
    if (Application::QuitRequested()) {
        Log::Info("The game has ended; reload the page to play again");
        running_ = false;
        Application::SetInteractive(false);
        return false;
    }
    const int target = world_.time.targetFrameRate > 0 ? world_.time.targetFrameRate : 60;
    // At a target of 30 a step is due after 33.3 - 2 = 31.3 ms, so a 60 Hz display skips the frame
    // at 16.7 ms and steps at 33.3. A negative lastStep_ means no step yet.
    if (lastStep_ >= 0.0 && milliseconds - lastStep_ < 1000.0 / target - kEarlyMilliseconds) return true;
    const double elapsed = lastStep_ < 0.0 ? 1.0 / target : (milliseconds - lastStep_) / 1000.0;
    lastStep_ = milliseconds;

    // Comes before the step, so the step already sees the new size.
    if (canvas_.FollowPageSize()) renderer_.RequestRedraw();
    world_.Step(static_cast<float>(std::min(elapsed, kLongestStepSeconds)));
    CountStep(++framesStepped_);
    if (renderer_.DrewLastFrame()) TellThePage(++framesDrawn_);
    return true;
}

} // namespace rivulet::engine
