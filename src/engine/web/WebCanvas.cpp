#include "engine/web/WebCanvas.h"

#include "engine/app/Application.h"
#include "engine/core/Log.h"
#include "engine/render/Screen.h"
#include "engine/render/gl/GlApi.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <emscripten.h>
#include <emscripten/html5.h>
#include <string>

namespace rivulet::engine {
namespace {

constexpr const char* kCanvas = "#canvas";

// The browser's own request, made here rather than through html5.h: that one asks only from
// inside an input event's handler, and the game answers a click on its next frame, which the
// browser still counts as the click's for a few seconds. A refusal comes back later.
EM_JS(void, RequestCanvasFullscreen, (), {
    const canvas = Module.canvas;
    const refused = function(why) {
        _rivulet_canvas_fullscreen_refused(allocateUTF8(String(why)));
    };
    if (!canvas || !canvas.requestFullscreen) return refused("this browser has no full screen for a page");
    canvas.requestFullscreen().catch(
        function(error) { refused(error && error.message ? error.message : error); });
});

EM_JS(void, ExitCanvasFullscreen, (), {
    if (document.fullscreenElement && document.exitFullscreen) document.exitFullscreen().catch(function(){});
});

} // namespace

Result<std::unique_ptr<WebCanvas>> WebCanvas::Open() {
    EmscriptenWebGLContextAttributes attributes;
    emscripten_webgl_init_context_attributes(&attributes);
    attributes.majorVersion = 2;
    attributes.minorVersion = 0;
    // The scene draws into its own targets: the canvas needs no depth, samples or alpha.
    attributes.alpha = EM_FALSE;
    attributes.depth = EM_FALSE;
    attributes.stencil = EM_FALSE;
    attributes.antialias = EM_FALSE;
    attributes.premultipliedAlpha = EM_FALSE;
    // A frame that draws nothing leaves the canvas showing the last picture: the browser
    // composites a canvas again only after it was drawn to.
    attributes.preserveDrawingBuffer = EM_FALSE;
    const EMSCRIPTEN_WEBGL_CONTEXT_HANDLE context = emscripten_webgl_create_context(kCanvas, &attributes);
    if (context <= 0) return Error{"the browser offers no WebGL 2 on this page"};
    if (emscripten_webgl_make_context_current(context) != EMSCRIPTEN_RESULT_SUCCESS)
        return Error{"the browser's WebGL 2 context cannot be used"};
    std::unique_ptr<WebCanvas> canvas(new WebCanvas());
    canvas->context_ = static_cast<int>(context);
    canvas->FollowPageSize();
    return canvas;
}

WebCanvas::~WebCanvas() {
    if (context_ > 0) emscripten_webgl_destroy_context(context_);
}

bool WebCanvas::FollowPageSize() {
    double cssWidth = 0, cssHeight = 0;
    emscripten_get_element_css_size(kCanvas, &cssWidth, &cssHeight);
    const double ratio = std::max(emscripten_get_device_pixel_ratio(), 0.5);
    const glm::ivec2 size{std::max(1, static_cast<int>(std::lround(cssWidth * ratio))),
                          std::max(1, static_cast<int>(std::lround(cssHeight * ratio)))};
    const float pixelsPerPoint = static_cast<float>(ratio);
    if (size == size_ && pixelsPerPoint == pixelsPerPoint_) return false;
    size_ = size;
    pixelsPerPoint_ = pixelsPerPoint;
    emscripten_set_canvas_element_size(kCanvas, size.x, size.y);
    Screen::SetSize(size_, pixelsPerPoint_);
    return true;
}

bool WebCanvas::IsFullscreen() const {
    EmscriptenFullscreenChangeEvent status;
    return emscripten_get_fullscreen_status(&status) == EMSCRIPTEN_RESULT_SUCCESS && status.isFullscreen;
}

void WebCanvas::SetFullscreen(bool fullscreen) {
    if (fullscreen == IsFullscreen()) return;
    if (fullscreen)
        RequestCanvasFullscreen();
    else
        ExitCanvasFullscreen();
}

void WebCanvas::ShowColour(glm::vec4 srgb) {
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, size_.x, size_.y);
    glDisable(GL_SCISSOR_TEST);
    glClearColor(srgb.x, srgb.y, srgb.z, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
}

} // namespace rivulet::engine

extern "C" {

// The browser said no to full screen (no click of the player's in the last few seconds, or
// a page in a frame that may not): the game's switch goes back to what the page is.
EMSCRIPTEN_KEEPALIVE void rivulet_canvas_fullscreen_refused(char* why) {
    rivulet::engine::Log::Warning(std::string("Canvas: the browser refused full screen (") +
                                  (why ? why : "") + ")");
    std::free(why);
    rivulet::engine::Application::SetFullscreen(false);
}

} // extern "C"
