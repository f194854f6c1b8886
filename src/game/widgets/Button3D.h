#pragma once
// The base of every button that lives in the 3D scene: the menu's buttons, the level
// buttons and the chapter arrows. A button is two sprites: its own (the resting look) and
// the one of its first child (the pressed look), and a collider that takes the taps.
//
// Press and release run one transition over the tuning record's buttonsCurve: the press
// half (curve time 0..1) sinks the button by deltaPress and swaps the resting look for the
// pressed one, the release half (1..2) brings it back. A release always starts at time 1,
// wherever the press stood, so a quick tap still reads as a full press.
//
// Derived buttons add their action to OnPointerClick and honour `clickable` themselves:
// the base reacts to every press, which is what the buttons without a state want.

#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"

#include <glm/glm.hpp>

namespace rivulet::engine {
class SpriteRenderer;
}

namespace rivulet::game {

class Button3D : public engine::Behaviour {
public:
    // Seconds to wait before a show or hide begins.
    float delayVisibilityChange = 0.0f;
    // The button's own sprite, and its first child's (the pressed look); taken when the
    // button is created.
    engine::Ref<engine::SpriteRenderer> normalRenderer;
    engine::Ref<engine::SpriteRenderer> pressedRenderer;
    // Derived buttons ignore the pointer while it is false.
    bool clickable = true;
    // The press, release, show or hide running now (or last).
    engine::RoutineHandle animation;
    // The local position at creation; a press sinks from here.
    glm::vec3 originalPos{0.0f};

    // Press: reports user activity, shows the pressed look and starts the press half.
    void OnPointerDown(const engine::PointerEventData& data) override;
    // Release (wherever the pointer is): starts the release half from time 1.
    void OnPointerUp(const engine::PointerEventData& data) override;
    // A completed tap; nothing in the base.
    void OnPointerClick(const engine::PointerEventData& data) override;

    // Fade the button in or out over two seconds after delayVisibilityChange; a shown
    // button is clickable, a hidden one is not.
    void ShowButton();
    void HideButton();
    // Level hooks: a level's end shows the button, its start hides it.
    void OnGameOver() { ShowButton(); }
    void OnGameStart() { HideButton(); }
    void OnGameRestart() {}
    // Stops the running animation where it is (before a derived button sets its own look).
    void TerminateAnimation();

    // Seconds a show or hide takes once its delay has passed.
    static constexpr float kVisibilityFadeSeconds = 2.0f;

protected:
    void Awake() override;

    // The two halves of a tap. Derived buttons that gate on `clickable` call these.
    void Press();
    void Release();

private:
    engine::Routine PressTransition(bool press);
    engine::Routine VisibilityTransition(bool visible);
    void SetRenderersEnabled(bool enabled);

    // The resting alpha of the resting look, so a show after a hide fades back to it.
    float restingAlpha_ = 1.0f;
};

} // namespace rivulet::game
