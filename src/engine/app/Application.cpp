/*
 * Keeps one process-wide state behind free functions. The focus and fullscreen setters store the
 * value before raising their event, so a subscriber reading it back sees the new state.
 */
#include "engine/app/Application.h"

namespace rivulet::engine::Application {
namespace {

struct State {
    bool focused = true;
    bool quit = false;
    bool interactive = false;
    bool fullscreen = false;
    Event<bool> focusChanged;
    Event<bool> fullscreenChanged;
};

State& Current() {
    static State state;
    return state;
}

} // namespace

bool IsFocused() {
    return Current().focused;
}
Event<bool>& FocusChanged() {
    return Current().focusChanged;
}

void SetFocused(bool focused) {
    State& state = Current();
    // A repeated value raises nothing, so a subscriber may set the state it was given without
    // recursing.
    if (state.focused == focused) return;
    state.focused = focused;
    state.focusChanged.Raise(focused);
}

void Quit() {
    Current().quit = true;
}
bool QuitRequested() {
    return Current().quit;
}
// A request stays set until this clears it; without it, a later FrameLoop::Run returns 0 frames at
// once.
void ResetQuit() {
    Current().quit = false;
}

bool IsFullscreen() {
    return Current().fullscreen;
}
void SetFullscreen(bool fullscreen) {
    State& state = Current();
    if (state.fullscreen == fullscreen) return;
    state.fullscreen = fullscreen;
    state.fullscreenChanged.Raise(fullscreen);
}
Event<bool>& FullscreenChanged() {
    return Current().fullscreenChanged;
}

bool IsInteractive() {
    return Current().interactive;
}
void SetInteractive(bool interactive) {
    Current().interactive = interactive;
}

} // namespace rivulet::engine::Application
