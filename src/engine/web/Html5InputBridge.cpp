#include "engine/web/Html5InputBridge.h"

#include "engine/app/Application.h"
#include "engine/input/InputSystem.h"

#include <cctype>
#include <cmath>
#include <cstring>
#include <emscripten/html5.h>
#include <string_view>

namespace rivulet::engine {
namespace {

constexpr const char* kCanvas = "#canvas";
// DOM wheel deltas in pixels a step, and in lines a step (DOM_DELTA_PIXEL, DOM_DELTA_LINE).
constexpr double kPixelsPerWheelStep = 100.0;
constexpr double kLinesPerWheelStep = 3.0;

InputSystem& InputOf(void* bridge) {
    return static_cast<Html5InputBridge*>(bridge)->Input();
}

// The canvas fills the window from its top-left corner, so the page's client coordinates
// are the canvas's.
glm::vec2 Pixel(double cssX, double cssY) {
    return glm::vec2(static_cast<float>(cssX), static_cast<float>(cssY)) *
           static_cast<float>(emscripten_get_device_pixel_ratio());
}

EM_BOOL OnMouse(int type, const EmscriptenMouseEvent* event, void* bridge) {
    InputSystem& input = InputOf(bridge);
    const glm::vec2 pixel = Pixel(event->clientX, event->clientY);
    switch (type) {
    case EMSCRIPTEN_EVENT_MOUSEMOVE:
        input.MouseMoved(pixel);
        return EM_FALSE;
    case EMSCRIPTEN_EVENT_MOUSEDOWN:
    case EMSCRIPTEN_EVENT_MOUSEUP:
        if (event->button != 0) return EM_FALSE;
        input.MouseButton(type == EMSCRIPTEN_EVENT_MOUSEDOWN, pixel);
        return EM_FALSE;
    case EMSCRIPTEN_EVENT_MOUSELEAVE:
        input.MouseLeft();
        return EM_FALSE;
    default:
        return EM_FALSE;
    }
}

EM_BOOL OnWheel(int, const EmscriptenWheelEvent* event, void* bridge) {
    const double perStep = event->deltaMode == DOM_DELTA_LINE ? kLinesPerWheelStep : kPixelsPerWheelStep;
    if (event->deltaMode == DOM_DELTA_PAGE || event->deltaY == 0.0) return EM_FALSE;
    // Away from the user is a negative DOM delta and a positive step.
    InputOf(bridge).MouseWheel(static_cast<float>(-event->deltaY / perStep), event->mouse.ctrlKey,
                               event->mouse.shiftKey);
    // The game takes every notch over its canvas (a plain one zooms the board or turns a chapter,
    // Ctrl+wheel pinches): the page must neither scroll nor zoom under it.
    return EM_TRUE;
}

EM_BOOL OnTouch(int type, const EmscriptenTouchEvent* event, void* bridge) {
    InputSystem& input = InputOf(bridge);
    for (int i = 0; i < event->numTouches; ++i) {
        const EmscriptenTouchPoint& touch = event->touches[i];
        if (!touch.isChanged) continue;
        const glm::vec2 pixel = Pixel(touch.clientX, touch.clientY);
        const int64_t finger = touch.identifier;
        if (type == EMSCRIPTEN_EVENT_TOUCHSTART)
            input.FingerDown(finger, pixel);
        else if (type == EMSCRIPTEN_EVENT_TOUCHMOVE)
            input.FingerMoved(finger, pixel);
        else
            input.FingerUp(finger, pixel);
    }
    return EM_TRUE;
}

// The character a key types, lower case, as the game's shortcuts name keys; 0 for keys
// that type none (arrows, function keys).
int ShortcutKey(const EmscriptenKeyboardEvent& event) {
    const std::string_view key = event.key;
    if (key == "Backspace") return '\b';
    if (key == "Enter") return '\r';
    if (key == "Tab") return '\t';
    if (key.size() == 1 && static_cast<unsigned char>(key[0]) < 0x80)
        return std::tolower(static_cast<unsigned char>(key[0]));
    return 0;
}

EM_BOOL OnKey(int type, const EmscriptenKeyboardEvent* event, void* bridge) {
    if (event->repeat) return EM_FALSE;
    InputSystem& input = InputOf(bridge);
    if (std::strcmp(event->key, "Escape") == 0) {
        input.BackKey(type == EMSCRIPTEN_EVENT_KEYDOWN);
        return EM_TRUE;
    }
    if (type != EMSCRIPTEN_EVENT_KEYDOWN) return EM_FALSE;
    const int key = ShortcutKey(*event);
    if (key == 0) return EM_FALSE;
    input.KeyDown({key, event->ctrlKey != 0});
    // Backspace and the space bar would otherwise go back or scroll.
    return key == '\b' || key == ' ' ? EM_TRUE : EM_FALSE;
}

EM_BOOL OnFocus(int type, const EmscriptenFocusEvent*, void* bridge) {
    const bool focused = type == EMSCRIPTEN_EVENT_FOCUS;
    if (!focused) InputOf(bridge).FocusLost();
    Application::SetFocused(focused);
    return EM_FALSE;
}

EM_BOOL OnVisibility(int, const EmscriptenVisibilityChangeEvent* event, void* bridge) {
    if (event->hidden) InputOf(bridge).FocusLost();
    Application::SetFocused(!event->hidden);
    return EM_FALSE;
}

} // namespace

Html5InputBridge::Html5InputBridge(InputSystem& input) : input_(input) {
    const char* window = EMSCRIPTEN_EVENT_TARGET_WINDOW;
    emscripten_set_mousedown_callback(kCanvas, this, EM_TRUE, OnMouse);
    emscripten_set_mousemove_callback(window, this, EM_TRUE, OnMouse);
    emscripten_set_mouseup_callback(window, this, EM_TRUE, OnMouse);
    emscripten_set_mouseleave_callback(kCanvas, this, EM_TRUE, OnMouse);
    emscripten_set_wheel_callback(kCanvas, this, EM_TRUE, OnWheel);
    emscripten_set_touchstart_callback(kCanvas, this, EM_TRUE, OnTouch);
    emscripten_set_touchmove_callback(kCanvas, this, EM_TRUE, OnTouch);
    emscripten_set_touchend_callback(kCanvas, this, EM_TRUE, OnTouch);
    emscripten_set_touchcancel_callback(kCanvas, this, EM_TRUE, OnTouch);
    emscripten_set_keydown_callback(window, this, EM_TRUE, OnKey);
    emscripten_set_keyup_callback(window, this, EM_TRUE, OnKey);
    emscripten_set_focus_callback(window, this, EM_TRUE, OnFocus);
    emscripten_set_blur_callback(window, this, EM_TRUE, OnFocus);
    emscripten_set_visibilitychange_callback(this, EM_TRUE, OnVisibility);
}

Html5InputBridge::~Html5InputBridge() {
    emscripten_html5_remove_all_event_listeners();
}

} // namespace rivulet::engine
