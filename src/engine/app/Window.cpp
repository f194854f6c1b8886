/*
 * Owns an SDL window and its OpenGL 3.3 core context, and tells Screen how large the drawable is.
 * Open works in a fixed order, since SDL reads the driver hint when video starts and the GL
 * attributes when the window and context are made. Once the Window object exists, its destructor
 * undoes whatever part of the opening succeeded. Fullscreen, focus and size are asked of SDL each
 * time instead of being stored, so they cannot drift from the real window.
 */
#include "engine/app/Window.h"

#include "engine/core/Log.h"
#include "engine/render/Image.h"
#include "engine/render/Screen.h"

#include <SDL.h>
#include <array>
#include <cmath>
#include <cstdlib>
#include <epoxy/gl.h>
#include <string>

namespace rivulet::engine {
namespace {

// SDL keeps only its latest message, so this must run before another SDL call can replace it.
std::string SdlError(const std::string& what) {
    return what + ": " + SDL_GetError();
}

// These attributes affect only windows and contexts created afterwards, so Open calls this before
// SDL_CreateWindow.
void RequestCoreContext() {
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    // The scene draws into its own multisampled target, so the window needs no depth
    // or samples of its own.
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);
    SDL_GL_SetAttribute(SDL_GL_MULTISAMPLESAMPLES, 0);
}

void PreferOffscreenDriver() {
    // An explicit SDL_VIDEODRIVER wins (a developer may want to watch under X).
    const char* chosen = std::getenv("SDL_VIDEODRIVER");
    // A variable that is set but empty counts as not set. The hint has to be in place before SDL
    // video starts, which is when the driver is picked.
    if (!chosen || !*chosen) SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
}

bool DriverChosenInEnvironment() {
    const char* chosen = std::getenv("SDL_VIDEODRIVER");
    return chosen && *chosen;
}

// Without a display SDL falls back to drivers that draw where nobody sees: a window there
// would run unseen until killed.
bool ShowsNothing(const char* driver) {
    // SDL returns null when no driver is running, and a std::string must not be built from null.
    // The empty name then matches none of the drivers below.
    const std::string name = driver ? driver : "";
    return name == "offscreen" || name == "dummy" || name == "evdev";
}

// What the environment named for a display, to say why none could be opened.
std::string DisplaysNamed() {
    std::string named;
    for (const char* variable : {"DISPLAY", "WAYLAND_DISPLAY"}) {
        const char* value = std::getenv(variable);
        if (!value || !*value) continue;
        // With both variables set the message reads like "DISPLAY=:0 and WAYLAND_DISPLAY=wayland-0
        // could not be reached".
        named += (named.empty() ? "" : " and ") + std::string(variable) + "=" + value;
    }
    return named.empty() ? "neither DISPLAY nor WAYLAND_DISPLAY is set" : named + " could not be reached";
}

} // namespace

Result<std::unique_ptr<Window>> Window::Open(const WindowOptions& options) {
    if (options.offscreen) PreferOffscreenDriver();
    // SDL counts subsystem starts; every window pairs this with the quit in its destructor.
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return Error{SdlError("cannot start SDL video")};
    // A driver named in the environment is accepted even if it shows nothing, since it was asked
    // for. No Window exists yet to undo the video start, so this branch quits the subsystem
    // itself.
    if (!options.offscreen && !DriverChosenInEnvironment() && ShowsNothing(SDL_GetCurrentVideoDriver())) {
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return Error{"no display to open a window on (" + DisplaysNamed() + ")"};
    }
    RequestCoreContext();

    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI;
    if (options.resizable) flags |= SDL_WINDOW_RESIZABLE;
    if (options.hidden) flags |= SDL_WINDOW_HIDDEN;
    if (options.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;

    std::unique_ptr<Window> window(new Window());
    window->window_ = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                       options.size.x, options.size.y, flags);
    // The error text is built before the Window is destroyed, so the destructor's SDL calls cannot
    // overwrite the message.
    if (!window->window_) return Error{SdlError("cannot open the window")};
    window->context_ = SDL_GL_CreateContext(window->window_);
    if (!window->context_) return Error{SdlError("cannot create an OpenGL 3.3 core context")};
    // Epoxy reports ten times the major version plus the minor, so 3.3 is 33. It needs a current
    // context, which SDL_GL_CreateContext has just provided.
    if (epoxy_gl_version() < 33) return Error{"the OpenGL driver offers less than version 3.3"};

    if (options.vsync) window->vsync_ = SDL_GL_SetSwapInterval(1) == 0;
    if (options.vsync && !window->vsync_) Log::Info("Window: no vsync, the frame limiter paces frames alone");
    window->PublishScreenSize();
    return window;
}

Window::~Window() {
    // The context goes before the window it was made for. The subsystem quit below runs even if
    // neither was created, because Open had already started video.
    if (context_) SDL_GL_DeleteContext(context_);
    if (window_) SDL_DestroyWindow(window_);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

glm::ivec2 Window::DrawableSize() const {
    glm::ivec2 size{0};
    SDL_GL_GetDrawableSize(window_, &size.x, &size.y);
    return size;
}

glm::ivec2 Window::SizeInPoints() const {
    glm::ivec2 size{0};
    SDL_GetWindowSize(window_, &size.x, &size.y);
    return size;
}

float Window::PixelsPerPoint() const {
    const glm::ivec2 points = SizeInPoints();
    // A drawable 2560 pixels wide in a window of 1280 points gives 2. A width of zero gives 1
    // instead of a division by zero.
    return points.x > 0 ? static_cast<float>(DrawableSize().x) / static_cast<float>(points.x) : 1.0f;
}

void Window::PublishScreenSize() const {
    Screen::SetSize(DrawableSize(), PixelsPerPoint());
}

void Window::SwapBuffers() {
    SDL_GL_SwapWindow(window_);
}

// Shows one plain colour and uses the occasion to learn whether the back buffer still holds its
// picture after a swap. The answer stays in keepsBackBuffer_.
void Window::ShowColour(glm::vec4 srgb) {
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    // The colour is already sRGB, so the driver must not encode it again. The scissor test is off
    // as well, since it would limit the clear to a part of the window.
    glDisable(GL_FRAMEBUFFER_SRGB);
    glDisable(GL_SCISSOR_TEST);
    glClearColor(srgb.x, srgb.y, srgb.z, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    SwapBuffers();
    // A buffer swapped in from a rotation was never cleared to this colour.
    glReadBuffer(GL_BACK);
    std::array<uint8_t, 4> pixel{};
    glReadPixels(0, 0, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, pixel.data());
    // Allows for rounding in the driver: a value of 0.5 is 127.5 as a byte, so 126 to 129 all
    // pass. Alpha is left out, as a window's buffer may not store any.
    const auto near = [](uint8_t byte, float value) { return std::abs(byte - value * 255.0f) <= 1.5f; };
    keepsBackBuffer_ = near(pixel[0], srgb.x) && near(pixel[1], srgb.y) && near(pixel[2], srgb.z);
    if (!keepsBackBuffer_)
        Log::Info("Window: the swap does not keep the back buffer; every frame is drawn whole");
}

void Window::SetIcon(const Image& icon) {
    if (icon.Empty()) return;
    // The surface borrows the icon's pixels without copying them, at 4 bytes per pixel and width *
    // 4 per row. SDL takes a non-const pointer, hence the cast. SDL_SetWindowIcon makes its own
    // copy, so the surface can be freed right after.
    SDL_Surface* surface =
        SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint8_t*>(icon.rgba.data()), icon.width, icon.height,
                                           32, icon.width * 4, SDL_PIXELFORMAT_RGBA32);
    if (!surface) {
        Log::Warning(SdlError("Window: the icon was not set"));
        return;
    }
    SDL_SetWindowIcon(window_, surface);
    SDL_FreeSurface(surface);
}

bool Window::IsFullscreen() const {
    // The desktop flag contains the bit of ordinary fullscreen too, so either mode counts as
    // fullscreen.
    return (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
}

void Window::SetFullscreen(bool fullscreen) {
    if (fullscreen == IsFullscreen()) return;
    if (SDL_SetWindowFullscreen(window_, fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0)
        Log::Warning(SdlError("Window: cannot switch fullscreen"));
    // Runs after a failed switch as well, and then simply publishes the size the window still has.
    PublishScreenSize();
}

bool Window::HasInputFocus() const {
    return (SDL_GetWindowFlags(window_) & SDL_WINDOW_INPUT_FOCUS) != 0;
}

uint32_t Window::Id() const {
    return SDL_GetWindowID(window_);
}

} // namespace rivulet::engine
