#pragma once
// Keyboard play: the focus that moves over what can be pressed, and the ring that shows it.
//
// A scope is one group of targets the focus moves among: the board's pieces, the menu's
// buttons, a dialog's or a panel's buttons. Of the scopes live at one time (a panel over the
// menu, the dialog over the board) the one of the highest priority takes the keys, the one
// made last among equals: moves (Navigation.h) take the focus from target to target, Enter
// and Space press the focused one, and the scope's own keys do what they do. Back goes to
// the top scope before anything else reads it; a scope that answers it (a panel closes)
// consumes it, and the others leave it to the game's own back.
//
// The ring shows on the focused target of the top scope while the keyboard is the device in
// use; using the pointer hides it, and the next key brings it back where it was without
// moving or pressing anything. Scopes that are not on top keep their focus for when they
// are again. A ring at rest changes nothing, so a still screen stays undrawn.
//
// Sections: what a scope is, the keys, the ring.

#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"
#include "engine/input/InputSystem.h"

#include <cstdint>
#include <glm/vec2.hpp>
#include <vector>

namespace rivulet::engine {
class GameObject;
class World;
} // namespace rivulet::engine

namespace rivulet::game {

class FocusScope : public engine::Behaviour {
public:
    // Before the level loader (-500) reads back, so that a panel answering it takes it first.
    static constexpr int kExecutionOrder = -600;
    // The scene's scopes (the board, the menu) stand below every overlay scope.
    static constexpr int kScenePriority = 0;
    static constexpr int kOverlayPriority = 1000;

    // ---- what a scope is ----
    struct Target {
        engine::GameObject* object = nullptr;
        glm::vec2 pixel{0.0f}; // where it shows on screen, y down
    };

    // Higher takes the keys first.
    virtual int Priority() const { return kScenePriority; }
    // Whether the scope takes part now: its targets are on screen to be pressed.
    virtual bool Live() const = 0;
    // The targets the focus may rest on now, in the order Tab walks them.
    virtual std::vector<Target> Targets() const = 0;

    // The scope that takes the keys in `world` now; null when none is live.
    static FocusScope* Top(const engine::World& world);
    // Whether a panel or a dialog takes the keys in `world` now, over the scene: the scene's
    // own answers to the pointer's extras (the wheel) wait while one is up.
    static bool OverlayOnTop(const engine::World& world);

    // The target the focus rests on; null before the first one is chosen.
    engine::GameObject* Focused() const { return focused_.get(); }
    // Rests the focus on `object` (one of Targets()).
    void Focus(engine::GameObject* object) { focused_ = object; }
    // Whether the ring shows now.
    bool RingShown() const { return ringShown_; }

    int ExecutionOrder() const override { return kExecutionOrder; }

protected:
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

    // ---- the keys ----
    // Where the focus rests first (and again when its target has gone): the first target
    // unless the scope knows better.
    virtual int DefaultTarget(const std::vector<Target>& targets) const;
    // Presses the focused target; by default as a tap on it would.
    virtual void Activate(engine::GameObject& target);
    // A key that is no move and no press; true when the scope used it.
    virtual bool OnKey(const engine::InputSystem::KeyPress&) { return false; }
    // True when the scope answered back (it is consumed then).
    virtual bool OnBack() { return false; }
    // Whether the scope, once closed (switched off, or no longer live), starts on its default
    // target when it shows again instead of where its focus was.
    virtual bool StartsAfreshWhenShown() const { return false; }

    // ---- the ring ----
    // Shows the ring on `target`, or hides it for null. Called every frame for the top
    // scope (so the ring follows a target that moves) and once with null when the ring goes.
    virtual void PlaceRing(engine::GameObject* target) = 0;

private:
    void TakeKeys(engine::InputSystem& input);
    void EnsureFocus(const std::vector<Target>& targets);
    void Move(const engine::InputSystem::KeyPress& press, bool& revealed);
    void ShowRing(bool shown);
    // Live(), asked once a frame: every scope asks it of every other.
    bool LiveThisFrame() const;

    engine::Ref<engine::GameObject> focused_;
    mutable uint64_t liveFrame_ = UINT64_MAX;
    mutable bool live_ = false;
    bool wasLive_ = false;
    bool ringShown_ = false;
};

} // namespace rivulet::game
