/*
 * Sorts SDL events by type and forwards the ones that count as input to the InputSystem. Helpers
 * first turn positions into drawable pixels and key symbols into engine codes, so SDL's units and
 * special key values stop here. A false result covers synthetic duplicates, key repeats, other
 * mouse buttons and the release of ordinary keys as well as unrelated events. The bridge holds
 * just a reference to the InputSystem, which must outlive it.
 */
#include "engine/input/SdlInputBridge.h"

#include "engine/input/InputSystem.h"
#include "engine/input/Keys.h"
#include "engine/render/Screen.h"

#include <SDL.h>

namespace rivulet::engine {
namespace {

// At 2 pixels per point, a mouse at point (100, 50) is at pixel (200, 100), the same space
// FingerPixel produces.
glm::vec2 MousePixel(int x, int y) {
    return glm::vec2(static_cast<float>(x), static_cast<float>(y)) * Screen::PixelsPerPoint();
}

// SDL gives finger positions as fractions of the window, so (0.5, 0.25) on an 800 by 600 screen
// becomes pixel (400, 150).
glm::vec2 FingerPixel(const SDL_TouchFingerEvent& finger) {
    return glm::vec2(finger.x, finger.y) * glm::vec2(Screen::Size());
}

bool IsBackKey(const SDL_KeyboardEvent& key) {
    return key.keysym.sym == SDLK_ESCAPE || key.keysym.sym == SDLK_AC_BACK;
}

// SDL's code for a key that types a character is that character already; the others (and
// the keypad's Enter) become the engine's own codes.
int KeyCode(SDL_Keycode sym) {
    switch (sym) {
    case SDLK_UP:
        return Keys::Up;
    case SDLK_DOWN:
        return Keys::Down;
    case SDLK_LEFT:
        return Keys::Left;
    case SDLK_RIGHT:
        return Keys::Right;
    case SDLK_PAGEUP:
        return Keys::PageUp;
    case SDLK_PAGEDOWN:
        return Keys::PageDown;
    case SDLK_HOME:
        return Keys::Home;
    case SDLK_END:
        return Keys::End;
    case SDLK_KP_ENTER:
        return Keys::Enter;
    default:
        return static_cast<int>(sym);
    }
}

} // namespace

bool SdlInputBridge::Handle(const SDL_Event& event) {
    switch (event.type) {
    case SDL_MOUSEMOTION:
        if (event.motion.which == SDL_TOUCH_MOUSEID) return false;
        input_.MouseMoved(MousePixel(event.motion.x, event.motion.y));
        return true;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
        if (event.button.which == SDL_TOUCH_MOUSEID || event.button.button != SDL_BUTTON_LEFT) return false;
        input_.MouseButton(event.type == SDL_MOUSEBUTTONDOWN, MousePixel(event.button.x, event.button.y));
        return true;
    case SDL_MOUSEWHEEL: {
        if (event.wheel.which == SDL_TOUCH_MOUSEID) return false;
        // A flipped wheel reports its steps with the opposite sign; multiplying by -1 gives both
        // settings the same meaning.
        const float flip = event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -1.0f : 1.0f;
        // The wheel event carries no modifier keys, so they are read as they stand now; key events
        // bring their own in keysym.mod.
        const SDL_Keymod held = SDL_GetModState();
        input_.MouseWheel(event.wheel.preciseY * flip, (held & KMOD_CTRL) != 0, (held & KMOD_SHIFT) != 0);
        return true;
    }
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: {
        if (event.tfinger.touchId == SDL_MOUSE_TOUCHID) return false;
        const glm::vec2 pixel = FingerPixel(event.tfinger);
        if (event.type == SDL_FINGERDOWN)
            input_.FingerDown(event.tfinger.fingerId, pixel);
        else if (event.type == SDL_FINGERMOTION)
            input_.FingerMoved(event.tfinger.fingerId, pixel);
        else
            input_.FingerUp(event.tfinger.fingerId, pixel);
        return true;
    }
    case SDL_KEYDOWN:
    case SDL_KEYUP:
        // Auto-repeat is dropped before the back key is looked at, so holding any key down yields
        // a single press.
        if (event.key.repeat != 0) return false;
        // Must come before the key-up return below, because back is the one key whose release is
        // passed on too.
        if (IsBackKey(event.key)) {
            input_.BackKey(event.type == SDL_KEYDOWN);
            return true;
        }
        if (event.type != SDL_KEYDOWN) return false;
        input_.KeyDown({KeyCode(event.key.keysym.sym), (event.key.keysym.mod & KMOD_CTRL) != 0,
                        (event.key.keysym.mod & KMOD_SHIFT) != 0});
        return true;
    case SDL_WINDOWEVENT:
        if (event.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
            input_.FocusLost();
            return true;
        }
        if (event.window.event == SDL_WINDOWEVENT_LEAVE) {
            input_.MouseLeft();
            return true;
        }
        return false;
    default:
        return false;
    }
}

} // namespace rivulet::engine
