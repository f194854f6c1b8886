#pragma once
// The game's window: an SDL2 window with an OpenGL 3.3 core context (through libepoxy),
// high-DPI aware, resizable, vsync on where the driver allows. Also serves as the
// hidden surface of offscreen screenshots (SDL's "offscreen" video driver).
//
// Only the app layer sees this; game code never touches SDL or GL.

#include "engine/core/Result.h"

#include <glm/glm.hpp>
#include <memory>
#include <string>

struct SDL_Window;

namespace rivulet::engine {

struct Image;

struct WindowOptions {
    std::string title = "Rivulet";
    glm::ivec2 size{1280, 720}; // in points
    bool resizable = true;
    bool hidden = false;
    bool fullscreen = false;
    bool vsync = true;
    // Uses SDL's "offscreen" video driver (Mesa, no display needed) unless the
    // SDL_VIDEODRIVER environment variable names another: screenshots and tests.
    bool offscreen = false;
};

class Window {
public:
    // Starts SDL's video subsystem when needed. The error says what SDL or GL refused. A
    // window meant to be seen fails when SDL found no display and fell back to a driver that
    // shows nothing (offscreen or dummy), unless SDL_VIDEODRIVER asked for that driver.
    static Result<std::unique_ptr<Window>> Open(const WindowOptions& options);
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    // Size of the GL drawable in pixels.
    glm::ivec2 DrawableSize() const;
    glm::ivec2 SizeInPoints() const;
    float PixelsPerPoint() const;
    // Tells Screen the current drawable size.
    void PublishScreenSize() const;

    void SwapBuffers();
    // Fills the window with one sRGB colour and shows it at once: what the player sees
    // while the first scene is built, instead of an empty frame. Learns on the way whether
    // the back buffer keeps its pixels through a swap.
    void ShowColour(glm::vec4 srgb);
    // Whether the colour ShowColour drew was still in the back buffer after its swap: true
    // where the swap copies the back buffer out (a software renderer under X11, an offscreen
    // buffer), false where buffers rotate. False until ShowColour has run.
    bool KeepsBackBuffer() const { return keepsBackBuffer_; }
    // The picture the desktop shows for the window in its task bar and switcher (the
    // installed icon theme covers launchers; a game started from a build tree has only this).
    void SetIcon(const Image& icon);
    bool IsFullscreen() const;
    // Desktop-sized borderless fullscreen, or back to the window.
    void SetFullscreen(bool fullscreen);
    void ToggleFullscreen() { SetFullscreen(!IsFullscreen()); }
    bool VsyncEnabled() const { return vsync_; }
    bool HasInputFocus() const;
    // The SDL window id that SDL events carry.
    uint32_t Id() const;
    SDL_Window* Native() const { return window_; }
    // The window's OpenGL context (an SDL_GLContext), for backends that draw into it.
    void* GlContext() const { return context_; }

private:
    Window() = default;

    SDL_Window* window_ = nullptr;
    void* context_ = nullptr;
    bool vsync_ = false;
    bool keepsBackBuffer_ = false;
};

} // namespace rivulet::engine
