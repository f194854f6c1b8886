#pragma once
// Turns the page's input events (html5.h) into InputSystem input, as SdlInputBridge does
// for SDL's. It listens from construction to destruction.
//
// Mapping: the left mouse button and mouse motion over the canvas drive the mouse pointer
// (a release anywhere in the window ends the press); touches drive fingers, so two of them
// pinch; the wheel over the canvas is the game's (a plain notch steps, Ctrl+wheel pinches)
// and neither scrolls nor zooms the page; positions are the canvas's CSS pixels times the
// device's pixel ratio. Escape is back; any other key going down is a shortcut key, by the
// character it types ('\b' for Backspace). The window losing the focus, or the tab being
// hidden, cancels the press and tells Application; the mouse leaving the canvas ends hovering.
// Touches are the page's own: their events are not passed on, so the browser makes no
// mouse events of them and nothing counts twice.

namespace rivulet::engine {

class InputSystem;

class Html5InputBridge {
public:
    explicit Html5InputBridge(InputSystem& input);
    ~Html5InputBridge();
    Html5InputBridge(const Html5InputBridge&) = delete;
    Html5InputBridge& operator=(const Html5InputBridge&) = delete;

    InputSystem& Input() const { return input_; }

private:
    InputSystem& input_;
};

} // namespace rivulet::engine
