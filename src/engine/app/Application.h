#pragma once
// The application as the operating system sees it: focus, quitting, and what kind of
// run this is. The window loop feeds it; headless runs leave it focused.

#include "engine/core/Event.h"

namespace rivulet::engine::Application {

// True while the window has the keyboard/mouse focus (always true headless).
bool IsFocused();
// Raised on the main loop when the focus changes, with the new state.
Event<bool>& FocusChanged();
// Set by the loop; raises FocusChanged when the state differs.
void SetFocused(bool focused);

// Asks the running loop to end after the current frame.
void Quit();
bool QuitRequested();
// Clears a request, for a new loop in the same process (tests).
void ResetQuit();

// Fullscreen: what was asked for last. The window loop starts from its window's state and
// follows every change (F11 asks for the other); elsewhere the wish is only remembered.
bool IsFullscreen();
// Raises FullscreenChanged when `fullscreen` differs from what was asked for last.
void SetFullscreen(bool fullscreen);
Event<bool>& FullscreenChanged();

// True in the window loop, false headless and offscreen.
bool IsInteractive();
void SetInteractive(bool interactive);

} // namespace rivulet::engine::Application
