/*
 * Renders a registered scene in a hidden window and reads the picture back from the GL backend.
 * The window opens first because the backend needs its context, and the render system exists
 * before the scene loads. All stepping then happens before the single scene draw. On an early
 * error the locals go in reverse order, so the overlay and the render system end while the
 * window's context still exists.
 */
#include "engine/app/Screenshot.h"

#include "engine/app/ToolOverlay.h"
#include "engine/app/Window.h"
#include "engine/core/World.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Screen.h"
#include "engine/render/gl/GlRenderBackend.h"

#include <algorithm>

namespace rivulet::engine {
namespace {

constexpr int kToolOverlayFrames = 3;

} // namespace

Result<Image> RenderOffscreen(World& world, const ScreenshotOptions& options) {
    if (options.size.x <= 0 || options.size.y <= 0) return Error{"screenshot size must be positive"};
    if (!world.scenes.IsRegistered(options.scene)) return Error{"no scene named \"" + options.scene + "\""};

    WindowOptions windowOptions;
    windowOptions.offscreen = true;
    windowOptions.size = options.size;
    windowOptions.hidden = true;
    windowOptions.resizable = false;
    windowOptions.vsync = false;
    auto window = Window::Open(windowOptions);
    if (!window) return Error{"offscreen rendering: " + window.error().message};
    // The picture has exactly the asked size, whatever the driver made of the window.
    Screen::SetSize(options.size);

    auto backend = std::make_unique<gl::GlRenderBackend>(false);
    if (!backend->ShadersValid())
        return Error{"offscreen rendering: the built-in shaders do not build (see the log)"};
    // Taken before the move below, which passes on ownership but leaves the backend at the same
    // address, so ReadPixels can still reach it.
    gl::GlRenderBackend& gl = *backend;
    RenderSystem renderer(world, std::move(backend));
    if (!world.scenes.LoadNow(options.scene)) return Error{"cannot load the scene \"" + options.scene + "\""};
    // The world steps every frame as in a window; only the picture's frame is drawn.
    renderer.SetDrawEachFrame(false);
    for (int frame = 0; frame < std::max(options.frames, 1); ++frame) {
        if (options.beforeFrame) options.beforeFrame(frame);
        world.Step(options.frameSeconds);
    }
    // This extra step does not call beforeFrame, which could otherwise change the size again just
    // before the drawing.
    if (Screen::Size() != options.size) {
        Screen::SetSize(options.size);
        world.Step(options.frameSeconds);
    }
    renderer.Draw();
    std::unique_ptr<ToolOverlay> tools;
    if (options.toolOverlay) {
        auto opened = ToolOverlay::Open(*window.value());
        if (!opened) return Error{"offscreen rendering: " + opened.error().message};
        tools = std::move(opened).value();
        // ImGui sizes its windows over its first frames; the last one is the picture's.
        for (int frame = 1; frame < kToolOverlayFrames; ++frame)
            tools->Draw();
    }
    // With kToolOverlayFrames at 3, the loop above draws overlay frames 1 and 2, and this callback
    // draws the third into the picture that is read.
    Image image = tools ? gl.ReadPixelsDrawnOver([&tools] { tools->Draw(); }) : gl.ReadPixels();
    if (image.Empty()) return Error{"offscreen rendering: nothing was drawn"};
    return image;
}

Result<bool> TakeScreenshot(World& world, const ScreenshotOptions& options,
                            const std::filesystem::path& file) {
    auto image = RenderOffscreen(world, options);
    if (!image) return image.error();
    return image.value().SavePng(file);
}

} // namespace rivulet::engine
