#pragma once
// The page's canvas as the game's window: a WebGL 2 context on <canvas id="canvas">, which
// the page stretches over the whole window. The drawing buffer follows the canvas's size
// on the screen times the device's pixel ratio, so a high-DPI screen gets its own pixels.
//
// Only the browser's entry point sees this; game code never touches the page.

#include "engine/core/Result.h"

#include <glm/glm.hpp>
#include <memory>

namespace rivulet::engine {

class WebCanvas {
public:
    // The error says what the browser refused (no WebGL 2, most often).
    static Result<std::unique_ptr<WebCanvas>> Open();
    ~WebCanvas();
    WebCanvas(const WebCanvas&) = delete;
    WebCanvas& operator=(const WebCanvas&) = delete;

    // Sizes the drawing buffer to the canvas as shown and tells Screen. True when the size
    // changed (the picture must be drawn again).
    bool FollowPageSize();
    glm::ivec2 DrawableSize() const { return size_; }
    float PixelsPerPoint() const { return pixelsPerPoint_; }
    // The browser's full screen for the canvas. Entering needs the player's recent click or
    // key, which the settings' switch is; the browser's own Escape leaves it.
    bool IsFullscreen() const;
    void SetFullscreen(bool fullscreen);
    // Fills the canvas with one sRGB colour: what the player sees while the first scene
    // is built.
    void ShowColour(glm::vec4 srgb);

private:
    WebCanvas() = default;

    int context_ = 0; // EMSCRIPTEN_WEBGL_CONTEXT_HANDLE
    glm::ivec2 size_{0};
    float pixelsPerPoint_ = 1.0f;
};

} // namespace rivulet::engine
