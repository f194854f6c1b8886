#pragma once
// Engine-internal: turns SDL events into InputSystem input. The window loop calls
// Handle for every event it pumps, before World::Step; tests build SDL_Event structs by
// hand and hand them in the same way (no window needed). SDL stays out of every other
// header: this one only names the event type.
//
// Mapping: the left mouse button and mouse motion drive the mouse pointer (positions in
// window points, scaled to drawable pixels by Screen::PixelsPerPoint); finger events
// drive touches (positions normalised to the window, scaled by Screen::Size); the wheel's
// vertical steps go in with Ctrl and Shift as held (SDL_GetModState); Escape and the AC
// back key are back, and any other key going down is a key press (arrows, paging keys and
// the keypad's Enter by the codes of Keys.h, the rest by SDL's own codes, which are the
// characters the keys type), with Ctrl and Shift as held; the window losing focus
// cancels, the mouse leaving it ends hovering.
// SDL's synthetic events are dropped so no input counts twice: mouse events made from
// touches, and touch events made from the mouse.
//
// In the window loop:
//   InputSystem input(world);
//   SdlInputBridge bridge(input);
//   loop.SetEventHook([&bridge](const SDL_Event& event) { bridge.Handle(event); });

union SDL_Event;

namespace rivulet::engine {

class InputSystem;

class SdlInputBridge {
public:
    explicit SdlInputBridge(InputSystem& input) : input_(input) {}

    // True when the event was input and was passed on; other events are ignored.
    bool Handle(const SDL_Event& event);

private:
    InputSystem& input_;
};

} // namespace rivulet::engine
