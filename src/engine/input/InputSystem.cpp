/*
 * Turns raw mouse, finger, wheel and key events into touches and pointer callbacks, once per
 * frame. The entry points only append to a queue; BeforeUpdate takes the queue, resets the
 * per-frame state, handles the events in arrival order and then settles the touches the frame
 * reports. The press and the hovers are kept between events as Refs, because their objects may be
 * destroyed meanwhile. Live systems are chained through previous_, with the current one at the
 * head.
 */
#include "engine/input/InputSystem.h"

#include "engine/core/GameObject.h"
#include "engine/input/Collider.h"
#include "engine/input/Physics.h"
#include "engine/render/Camera.h"
#include "engine/render/VisualChanges.h"
#include "engine/ui/CanvasRaycaster.h"

#include <algorithm>

namespace rivulet::engine {
namespace {

InputSystem*& CurrentSystem() {
    static InputSystem* current = nullptr;
    return current;
}

using Handler = void (Component::*)(const PointerEventData&);

// Every active, enabled component of `target` in order. The list is taken first, so a
// handler that adds or destroys components does not upset the walk.
void Send(GameObject* target, Handler handler, const PointerEventData& data) {
    if (!target || !target->ActiveInHierarchy()) return;
    std::vector<Ref<Component>> receivers;
    for (const auto& component : target->Components())
        receivers.emplace_back(component.get());
    // Checked again right before each call, since an earlier handler may have destroyed or
    // disabled this receiver.
    for (const Ref<Component>& receiver : receivers)
        if (Component* component = receiver.get(); component && component->IsActiveAndEnabled())
            (component->*handler)(data);
}

bool IsDown(const Touch& touch) {
    return touch.phase != TouchPhase::Ended && touch.phase != TouchPhase::Canceled;
}

} // namespace

InputSystem::InputSystem(World& world) : world_(world), previous_(CurrentSystem()) {
    CurrentSystem() = this;
    world_.AddSystem(this);
}

InputSystem::~InputSystem() {
    world_.RemoveSystem(this);
    if (CurrentSystem() == this) {
        CurrentSystem() = previous_;
    } else {
        // Systems may end in any order. With A, B and C made in turn, destroying B links C to A,
        // so that C's own end makes A current and not the dead B.
        for (InputSystem* system = CurrentSystem(); system; system = system->previous_)
            if (system->previous_ == this) system->previous_ = previous_;
    }
}

InputSystem* InputSystem::Current() {
    return CurrentSystem();
}

// --- raw input ---

void InputSystem::MouseMoved(glm::vec2 pixel) {
    queue_.push_back({RawEvent::Kind::MouseMoved, pixel});
}
void InputSystem::MouseButton(bool down, glm::vec2 pixel) {
    queue_.push_back({down ? RawEvent::Kind::MouseDown : RawEvent::Kind::MouseUp, pixel});
}
void InputSystem::MouseLeft() {
    queue_.push_back({RawEvent::Kind::MouseLeft});
}
void InputSystem::MouseWheel(float steps, bool ctrl, bool shift) {
    // A zero step would still count as pointer use and take the focus from the keyboard.
    if (steps == 0) return;
    RawEvent event{RawEvent::Kind::Wheel};
    event.wheel = {steps, ctrl, shift};
    queue_.push_back(event);
}
void InputSystem::FingerDown(int64_t finger, glm::vec2 pixel) {
    queue_.push_back({RawEvent::Kind::FingerDown, pixel, finger});
}
void InputSystem::FingerMoved(int64_t finger, glm::vec2 pixel) {
    queue_.push_back({RawEvent::Kind::FingerMoved, pixel, finger});
}
void InputSystem::FingerUp(int64_t finger, glm::vec2 pixel) {
    queue_.push_back({RawEvent::Kind::FingerUp, pixel, finger});
}
void InputSystem::BackKey(bool down) {
    queue_.push_back({down ? RawEvent::Kind::BackDown : RawEvent::Kind::BackUp});
}
void InputSystem::FocusLost() {
    queue_.push_back({RawEvent::Kind::FocusLost});
}
void InputSystem::KeyDown(KeyPress press) {
    RawEvent event{RawEvent::Kind::Key};
    event.keyPress = press;
    queue_.push_back(event);
}
void InputSystem::Activate(GameObject* object) {
    RawEvent event{RawEvent::Kind::Activate};
    // Held as a Ref: if the object is destroyed before the next input step, the activation reaches
    // nobody.
    event.target = object;
    queue_.push_back(event);
}

bool InputSystem::WasPressedThisFrame(KeyPress press) const {
    // Modifiers must match too: a key pressed with Ctrl does not answer a query for the plain key.
    return std::find(keysPressed_.begin(), keysPressed_.end(), press) != keysPressed_.end();
}

// --- the input step ---

void InputSystem::BeforeUpdate(World&) {
    BeginFrame();
    // Handlers may feed more input (tests do); that waits for the next frame.
    std::vector<RawEvent> events;
    events.swap(queue_);
    for (const RawEvent& event : events)
        Handle(event);
    EndFrame();
    // Raised after EndFrame, so handlers already see this frame's finished touches, and one that
    // consumes the back hides it from later readers.
    if (backPressed_) BackPressed.Raise();
}

void InputSystem::BeginFrame() {
    // A touch that ended or was canceled has been reported for one frame by now, and goes.
    std::erase_if(touches_, [](const Touch& touch) { return !IsDown(touch); });
    frameStart_.clear();
    for (Touch& touch : touches_) {
        touch.phase = TouchPhase::Stationary;
        touch.deltaPosition = glm::vec2(0.0f);
        // Deltas are measured from here, so several moves in one frame add up to one.
        frameStart_[touch.touchId] = touch.position;
    }
    pinchSteps_ = 0;
    backPressed_ = false;
    keysPressed_.clear();
    wheelSteps_.clear();
}

void InputSystem::Handle(const RawEvent& event) {
    // Whatever the player did, the hover is looked for again at the frame's end.
    hoverStale_ = true;
    switch (event.kind) {
    case RawEvent::Kind::MouseMoved:
        // Window systems repeat the last position now and then; only a real move counts.
        if (!mouseInside_ || event.pixel != mousePosition_) lastUsed_ = Device::Pointer;
        mousePosition_ = event.pixel;
        mouseInside_ = true;
        // While mouseDown_ holds, touch 0 is down, so FindTouch finds it; whatever ends that touch
        // must clear the flag as well.
        if (mouseDown_) FindTouch(0)->position = event.pixel;
        if (mouseDown_ && press_ && press_->touchId == 0)
            Hover(0, PointerTargetAt(event.pixel), event.pixel);
        else
            RefreshMouseHover();
        break;
    case RawEvent::Kind::MouseDown:
        lastUsed_ = Device::Pointer;
        mousePosition_ = event.pixel;
        mouseInside_ = true;
        if (mouseDown_) break;
        mouseDown_ = true;
        // Hover first, so that the target gets its enter before its down.
        RefreshMouseHover();
        // Added before PressBegan, which counts the touches that are down and expects this one
        // among them.
        touches_.push_back({0, event.pixel, glm::vec2(0.0f), TouchPhase::Began});
        PressBegan(0, event.pixel);
        break;
    case RawEvent::Kind::MouseUp:
        mousePosition_ = event.pixel;
        if (!mouseDown_) break;
        mouseDown_ = false;
        if (Touch* touch = FindTouch(0)) {
            touch->position = event.pixel;
            touch->phase = TouchPhase::Ended;
        }
        PressEnded(0, event.pixel, true);
        RefreshMouseHover();
        break;
    case RawEvent::Kind::MouseLeft:
        mouseInside_ = false;
        // With the button held the hover stays for now; a release outside the window then clears
        // it.
        if (!mouseDown_) RefreshMouseHover();
        break;
    case RawEvent::Kind::Wheel:
        lastUsed_ = Device::Pointer;
        wheelSteps_.push_back(event.wheel);
        if (event.wheel.ctrl) pinchSteps_ += event.wheel.steps;
        break;
    case RawEvent::Kind::FingerDown: {
        if (fingers_.contains(event.finger)) break;
        lastUsed_ = Device::Pointer;
        const int id = FreeFingerId();
        fingers_[event.finger] = id;
        touches_.push_back({id, event.pixel, glm::vec2(0.0f), TouchPhase::Began});
        PressBegan(id, event.pixel);
        break;
    }
    case RawEvent::Kind::FingerMoved: {
        const auto found = fingers_.find(event.finger);
        // After a lost focus the finger map is empty, so a finger still on the screen is ignored
        // until it comes down again.
        if (found == fingers_.end()) break;
        FindTouch(found->second)->position = event.pixel;
        if (press_ && press_->touchId == found->second)
            Hover(found->second, PointerTargetAt(event.pixel), event.pixel);
        break;
    }
    case RawEvent::Kind::FingerUp: {
        const auto found = fingers_.find(event.finger);
        if (found == fingers_.end()) break;
        const int id = found->second;
        fingers_.erase(found);
        Touch* touch = FindTouch(id);
        touch->position = event.pixel;
        touch->phase = TouchPhase::Ended;
        PressEnded(id, event.pixel, true);
        break;
    }
    case RawEvent::Kind::BackDown:
        backDown_ = true;
        break;
    case RawEvent::Kind::BackUp:
        // A release counts only if its down was seen since the focus was last lost; CancelAll
        // forgets a down under way.
        if (backDown_) backPressed_ = true;
        backDown_ = false;
        break;
    case RawEvent::Kind::FocusLost:
        CancelAll();
        break;
    case RawEvent::Kind::Key:
        lastUsed_ = Device::Keyboard;
        keysPressed_.push_back(event.keyPress);
        break;
    case RawEvent::Kind::Activate:
        ActivateNow(event.target.get());
        break;
    }
}

void InputSystem::EndFrame() {
    for (Touch& touch : touches_) {
        const auto start = frameStart_.find(touch.touchId);
        if (start == frameStart_.end()) continue; // began this frame
        touch.deltaPosition = touch.position - start->second;
        // Going from (10, 10) to (14, 10) gives a delta of (4, 0) and Moved; there and back within
        // one frame stays Stationary. An ended touch gets its delta but keeps its phase.
        if (touch.phase == TouchPhase::Stationary && touch.deltaPosition != glm::vec2(0.0f))
            touch.phase = TouchPhase::Moved;
    }
    // The pinch replaces the real touches for this frame. Ctrl steps that cancel out, such as 1
    // and -1, make no pinch.
    frameTouches_ = pinchSteps_ != 0 ? EmulatedPinch() : touches_;
    if (!mouseDown_) RefreshStillMouseHover();
}

// Things move under a still mouse too, but only when something changed: looking costs a
// layout of every canvas and a ray through the scene, far more than the rest of a frame at
// rest. A switch that changes nothing visible (a group that stops catching the pointer) is
// still caught within a few frames.
void InputSystem::RefreshStillMouseHover() {
    constexpr int RecheckFrames = 15;
    const uint64_t changes = world_.VisualVersion() + VisualChanges::Version();
    // The counter moves only in quiet frames, with no event and no change: 14 of them are skipped
    // and the 15th looks again.
    if (!hoverStale_ && changes == hoverChecked_ && ++framesSinceHoverCheck_ < RecheckFrames) return;
    hoverStale_ = false;
    // This is the count from before the look, so a visible change made by an enter or exit handler
    // brings another look in the next frame.
    hoverChecked_ = changes;
    framesSinceHoverCheck_ = 0;
    RefreshMouseHover();
}

// --- presses and hovering ---

void InputSystem::PressBegan(int touchId, glm::vec2 pixel) {
    if (DownTouchCount() > 1) {
        // The mark lasts for the rest of the press, even if the second touch lifts first. That
        // second touch gets no press of its own, even if it stays down longer.
        if (press_) press_->gesture = true;
        return;
    }
    GameObject* target = PointerTargetAt(pixel);
    press_ = Press{touchId, target, false};
    // A finger hovers nothing before it lands, so its enter is sent here; the mouse had its hover
    // refreshed before this call.
    if (touchId != 0) Hover(touchId, target, pixel);
    Send(target, &Component::OnPointerDown, {pixel, touchId});
}

void InputSystem::PressEnded(int touchId, glm::vec2 pixel, bool mayClick) {
    if (!press_ || press_->touchId != touchId) return;
    const Press press = *press_;
    // Cleared before the callbacks, so that they run with no press under way; the copy keeps what
    // is still needed.
    press_.reset();
    GameObject* target = press.target.get();
    Send(target, &Component::OnPointerUp, {pixel, touchId});
    // The target is looked up again after pointer-up, so what the up handlers changed counts: an
    // object they covered gets no click. One destroyed during the press is null here and gets
    // neither call.
    if (mayClick && !press.gesture && target && PointerTargetAt(pixel) == target)
        Send(target, &Component::OnPointerClick, {pixel, touchId});
    if (touchId != 0) Hover(touchId, nullptr, pixel);
}

void InputSystem::Hover(int touchId, GameObject* target, glm::vec2 pixel) {
    Ref<GameObject>& hovered = hovered_[touchId];
    // A destroyed object reads as null, so it is sent no exit, and moving from it to nothing ends
    // here.
    if (hovered.get() == target) return;
    GameObject* left = hovered.get();
    hovered = target;
    Send(left, &Component::OnPointerExit, {pixel, touchId});
    Send(target, &Component::OnPointerEnter, {pixel, touchId});
}

void InputSystem::RefreshMouseHover() {
    Hover(0, mouseInside_ ? PointerTargetAt(mousePosition_) : nullptr, mousePosition_);
}

void InputSystem::CancelAll() {
    if (press_) {
        // The press must end before the touches are marked Canceled below, because FindTouch sees
        // only touches that are down.
        const Touch* touch = FindTouch(press_->touchId);
        PressEnded(press_->touchId, touch ? touch->position : mousePosition_, false);
    }
    for (Touch& touch : touches_)
        if (IsDown(touch)) touch.phase = TouchPhase::Canceled;
    // Hover looks up keys that exist already, so the map does not grow under this loop. A mouse
    // still inside the window finds its hover again in EndFrame.
    for (auto& [touchId, hovered] : hovered_)
        Hover(touchId, nullptr, mousePosition_);
    fingers_.clear();
    mouseDown_ = false;
    backDown_ = false;
}

void InputSystem::ActivateNow(GameObject* target) {
    // The press under way (a held mouse) keeps its own target; the key's press is its own.
    const PointerEventData data{mousePosition_, kKeyboardTouch};
    // Send checks the target each time, so if the down handler deactivates it, the up and the
    // click are not delivered.
    Send(target, &Component::OnPointerDown, data);
    Send(target, &Component::OnPointerUp, data);
    Send(target, &Component::OnPointerClick, data);
}

GameObject* InputSystem::PointerTargetAt(glm::vec2 pixel) const {
    if (GameObject* overlay = CanvasRaycaster::PointerTarget(world_, pixel)) return overlay;
    const std::vector<Camera*> cameras = Camera::AllCameras(world_);
    if (cameras.empty()) return nullptr;
    // The main camera: the first to draw (lowest depth).
    const auto hit = Physics::Raycast(world_, cameras.front()->ScreenPointToRay(pixel));
    return hit ? hit->collider->gameObject : nullptr;
}

// --- touches ---

Touch* InputSystem::FindTouch(int touchId) {
    // The id alone is not enough: a mouse released and pressed again within one frame leaves an
    // ended and a new touch 0 in the list.
    const auto found = std::find_if(touches_.begin(), touches_.end(), [touchId](const Touch& touch) {
        return touch.touchId == touchId && IsDown(touch);
    });
    // The pointer goes into the vector and is valid only until touches_ next grows or shrinks.
    return found != touches_.end() ? &*found : nullptr;
}

int InputSystem::DownTouchCount() const {
    return static_cast<int>(std::count_if(touches_.begin(), touches_.end(), IsDown));
}

int InputSystem::FreeFingerId() const {
    // Starts at 1 because 0 is the mouse. Touches that ended this frame still hold their ids: with
    // 1 just ended and 2 down, a new finger gets 3.
    int id = 1;
    while (std::any_of(touches_.begin(), touches_.end(),
                       [id](const Touch& touch) { return touch.touchId == id; }))
        ++id;
    return id;
}

std::vector<Touch> InputSystem::EmulatedPinch() const {
    // The spread is kept above a few pixels so that a fast wheel can never flip the fingers over.
    const float before = PinchBaseDistance;
    // One step up gives 200 + 40 = 240: the touches lie 120 to each side of the mouse and each
    // moved by 20. Five steps down would give 0 and are held at 20. Every pinch frame starts from
    // 200 again.
    const float after = std::max(before + pinchSteps_ * PinchPixelsPerStep, 0.1f * PinchBaseDistance);
    const glm::vec2 axis{0.5f, 0.0f};
    const glm::vec2 center = mousePosition_;
    return {
        {-1, center - axis * after, -axis * (after - before), TouchPhase::Moved},
        {-2, center + axis * after, axis * (after - before), TouchPhase::Moved},
    };
}

} // namespace rivulet::engine
