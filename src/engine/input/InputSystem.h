#pragma once
// Pointers, touches and the back key for one world. SDL-free: the window loop feeds it
// through SdlInputBridge (one call per SDL event, before World::Step), tests feed it the
// same way or through the raw entry points below. Raw input is queued and handled in the
// world's input step (WorldSystem::BeforeUpdate), so every callback runs inside the
// frame, before Update.
//
// Pointer rules (what the game's taps rely on):
// - A press goes to what is under the pointer: the overlay first (CanvasRaycaster),
//   then the nearest collider on the main camera's ray. An overlay element that catches
//   the pointer (a fader in a blocking canvas group) hides the 3D scene from it.
// - The release sends pointer-up to the object that got the press, wherever it
//   happens, and then pointer-click if the release is over that same object.
// - One press at a time: a finger that comes down while another touch is down starts
//   no press, and turns the running press into a gesture that releases without a click
//   (a pinch never taps a piece).
// - Enter and exit: the mouse hovers whatever it is over while inside the window; a
//   finger hovers what is under it from its press to its release.
// - Losing the focus cancels the press (pointer-up, no click) and every touch.
// Callbacks go to every active, enabled component of the receiving object.
//
// Touches: the held left mouse button is touch 0; fingers are touches 1, 2, ...; a
// ctrl+wheel step emulates a pinch for that frame as two touches (ids -1 and -2)
// around the mouse, spreading for a step up (zoom in) and closing for a step down.
//
// Wheel: every step, with or without modifiers, is also reported as it came for the frame
// it came in; what a plain step means is for whoever reads it.
//
// Back: Escape (and a phone's back key) counts as pressed in the frame it is released,
// after having gone down while the game had the focus. Whoever answers it may consume it,
// so that what reads it later in the frame sees no back (a panel closes; the menu behind
// it stays).
//
// Keys for shortcuts and keyboard play: other keys count in the frame they go down
// (held-key repeats do not); Keys.h has their codes.
//
// Keyboard activation: Activate(object) gives `object` a press, a release and a click in
// the next input step, as a tap on it would, with touch id kKeyboardTouch; so a key can
// press any button the pointer can, through the button's own handlers.
//
// The device in use: the pointer (mouse moved or pressed, a finger, the wheel) or the
// keyboard (a key other than back went down), whichever was used last; the keyboard's focus
// ring shows only while the keyboard is in use.

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/input/Touch.h"

#include <cstdint>
#include <map>
#include <optional>
#include <vector>

namespace rivulet::engine {

class GameObject;

class InputSystem final : public WorldSystem {
public:
    // Joins `world` as its input step until destroyed; `world` must outlive it.
    explicit InputSystem(World& world);
    ~InputSystem() override;
    InputSystem(const InputSystem&) = delete;
    InputSystem& operator=(const InputSystem&) = delete;

    // The latest live input system, or null.
    static InputSystem* Current();

    // Raw input in drawable pixels (top-left origin); handled in the next input step.
    void MouseMoved(glm::vec2 pixel);
    void MouseButton(bool down, glm::vec2 pixel);                // the left button
    void MouseLeft();                                            // the pointer left the window
    void MouseWheel(float steps, bool ctrl, bool shift = false); // positive away from the user
    void FingerDown(int64_t finger, glm::vec2 pixel);
    void FingerMoved(int64_t finger, glm::vec2 pixel);
    void FingerUp(int64_t finger, glm::vec2 pixel);
    void BackKey(bool down);
    void FocusLost();
    // A press, release and click on `object` in the next input step (a key pressing it).
    void Activate(GameObject* object);

    // This frame's touches, in the order they came down.
    const std::vector<Touch>& Touches() const { return frameTouches_; }
    glm::vec2 MousePosition() const { return mousePosition_; }
    bool BackPressedThisFrame() const { return backPressed_; }
    // Answers this frame's back: BackPressedThisFrame is false from now on in this frame.
    void ConsumeBack() { backPressed_ = false; }
    // Raised in the input step of the frame in which back was pressed.
    Event<> BackPressed;

    // The touch id of the pointer events Activate sends.
    static constexpr int kKeyboardTouch = -100;

    // A key that went down: `key` is a code of Keys.h, with the modifiers held.
    struct KeyPress {
        int key = 0;
        bool ctrl = false;  // a Ctrl key was held
        bool shift = false; // a Shift key was held
        bool operator==(const KeyPress&) const = default;
    };
    void KeyDown(KeyPress press);
    // The keys that went down this frame, in order.
    const std::vector<KeyPress>& KeysPressedThisFrame() const { return keysPressed_; }
    bool WasPressedThisFrame(KeyPress press) const;

    // A wheel step: notches (fractions from a touchpad or a smooth wheel), positive away
    // from the user, with the modifiers held.
    struct WheelStep {
        float steps = 0;
        bool ctrl = false;
        bool shift = false;
        bool operator==(const WheelStep&) const = default;
    };
    // The wheel steps of this frame, in order.
    const std::vector<WheelStep>& WheelStepsThisFrame() const { return wheelSteps_; }

    enum class Device { Pointer, Keyboard };
    // What the player used last; the pointer until a key goes down.
    Device LastUsed() const { return lastUsed_; }

    // What a pointer at `pixel` reaches now: an overlay receiver or a collider's object.
    GameObject* PointerTargetAt(glm::vec2 pixel) const;

    // Pixels between the two emulated pinch touches before a wheel step, and how much one
    // step spreads them.
    static constexpr float PinchBaseDistance = 200.0f;
    static constexpr float PinchPixelsPerStep = 40.0f;

    void BeforeUpdate(World& world) override;

private:
    struct RawEvent {
        enum class Kind {
            MouseMoved,
            MouseDown,
            MouseUp,
            MouseLeft,
            Wheel,
            FingerDown,
            FingerMoved,
            FingerUp,
            BackDown,
            BackUp,
            FocusLost,
            Key,
            Activate
        };
        Kind kind;
        glm::vec2 pixel{0.0f};
        int64_t finger = 0;
        KeyPress keyPress{};
        WheelStep wheel{};
        Ref<GameObject> target{};
    };
    struct Press {
        int touchId = 0;
        Ref<GameObject> target;
        bool gesture = false; // another touch joined: release without a click
    };

    void BeginFrame();
    void Handle(const RawEvent& event);
    void EndFrame();

    void PressBegan(int touchId, glm::vec2 pixel);
    void PressEnded(int touchId, glm::vec2 pixel, bool mayClick);
    void Hover(int touchId, GameObject* target, glm::vec2 pixel);
    void RefreshMouseHover();
    void RefreshStillMouseHover();
    void CancelAll();
    void ActivateNow(GameObject* target);

    Touch* FindTouch(int touchId);
    int DownTouchCount() const;
    int FreeFingerId() const;
    std::vector<Touch> EmulatedPinch() const;

    World& world_;
    InputSystem* previous_;
    std::vector<RawEvent> queue_;

    std::vector<Touch> touches_;      // real touches (mouse and fingers)
    std::vector<Touch> frameTouches_; // what this frame reports
    std::map<int, glm::vec2> frameStart_;
    std::map<int64_t, int> fingers_; // platform finger → touch id

    std::optional<Press> press_;
    std::map<int, Ref<GameObject>> hovered_;
    glm::vec2 mousePosition_{0.0f};
    bool mouseInside_ = false;
    bool mouseDown_ = false;
    // What the world's change counts were when the hover under a still mouse was last
    // looked for, and the frames since.
    uint64_t hoverChecked_ = 0;
    int framesSinceHoverCheck_ = 0;
    bool hoverStale_ = true;
    float pinchSteps_ = 0;
    bool backDown_ = false;
    bool backPressed_ = false;
    std::vector<KeyPress> keysPressed_;
    std::vector<WheelStep> wheelSteps_;
    Device lastUsed_ = Device::Pointer;
};

} // namespace rivulet::engine
