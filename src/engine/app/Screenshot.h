#pragma once
// Offscreen screenshots: a scene rendered by the GL backend without any display (SDL's
// "offscreen" video driver on Mesa unless SDL_VIDEODRIVER names another), written as a
// PNG. Used by `rivulet --screenshot` and the smoke tests.

#include "engine/core/Result.h"
#include "engine/render/Image.h"

#include <filesystem>
#include <functional>
#include <glm/glm.hpp>
#include <string>

namespace rivulet::engine {

class World;

struct ScreenshotOptions {
    std::string scene;
    glm::ivec2 size{1280, 720};
    // Frames stepped before the picture is taken (at least 1).
    int frames = 1;
    float frameSeconds = 1.0f / 60.0f;
    // Draw the tool panels over the picture, as the design room's window shows them.
    bool toolOverlay = false;
    // Called before each frame is stepped, with the frame's number from 0: a picture of a
    // window being resized sets the screen's size here. The picture is still `size`: a
    // screen left at another size takes it again for one more frame before the drawing.
    std::function<void(int frame)> beforeFrame;
};

// Loads `options.scene` into `world` (whose scenes must be registered), steps it, draws
// the last frame and returns the picture. The error says which step failed.
Result<Image> RenderOffscreen(World& world, const ScreenshotOptions& options);

// RenderOffscreen, then writes the PNG. Nothing is written when any step fails.
Result<bool> TakeScreenshot(World& world, const ScreenshotOptions& options,
                            const std::filesystem::path& file);

} // namespace rivulet::engine
