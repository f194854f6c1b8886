#pragma once
// The tool overlay of a window: Dear ImGui over the scene, with Debian's SDL2 and OpenGL 3
// backends, drawing the registered tool panels (engine/ui/ToolPanels.h) every frame. Only the
// app layer makes one, for the level design room's window.
//
// Events go to ImGui first; pointer and key events that land on a panel stop there, so a
// click on a button does not also tap the board behind it.

#include "engine/core/Result.h"

#include <memory>

union SDL_Event;

namespace rivulet::engine {

class Window;

class ToolOverlay {
public:
    // Makes the ImGui context for `window`, whose GL context is current. The error says which
    // backend refused.
    static Result<std::unique_ptr<ToolOverlay>> Open(Window& window);
    ~ToolOverlay();
    ToolOverlay(const ToolOverlay&) = delete;
    ToolOverlay& operator=(const ToolOverlay&) = delete;

    // Passes the event to ImGui; true when a panel takes it and the game should not see it.
    bool Handle(const SDL_Event& event);
    // One ImGui frame: every panel, drawn into the window's current back buffer.
    void Draw();

private:
    ToolOverlay() = default;
    bool sdlBackend_ = false;
    bool glBackend_ = false;
};

} // namespace rivulet::engine
