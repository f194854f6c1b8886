#include "engine/web/WebCanvas.h"

#include "engine/render/Screen.h"
#include "engine/render/gl/GlApi.h"

#include <algorithm>
#include <cmath>
#include <emscripten/html5.h>

namespace rivulet::engine {
namespace {

constexpr const char* kCanvas = "#canvas";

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

void WebCanvas::ShowColour(glm::vec4 srgb) {
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, size_.x, size_.y);
    glDisable(GL_SCISSOR_TEST);
    glClearColor(srgb.x, srgb.y, srgb.z, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
}

} // namespace rivulet::engine
