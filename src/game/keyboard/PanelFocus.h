#pragma once
// Keyboard play on an overlay panel or dialog: the focus rests on the panel's buttons that
// can be pressed now (interactable and laid out with a size: a dialog still growing in is
// not live yet), a ring drawn around the focused one. Enter or Space presses it as a click
// would; a shortcut key presses its button (R the dialog's restart); back does what the
// panel says (it closes), or, without that, is left to the game.
//
// The panel's canvas decides its place among the scopes: over every scene scope, and over
// a panel of a lower sort order.
//
// Put it on the panel's root object; the buttons are found below it whenever the keys need
// them, so buttons made or shown later take part.

#include "game/keyboard/FocusScope.h"

#include <functional>
#include <string>

namespace rivulet::engine {
class Canvas;
class UiButton;
} // namespace rivulet::engine

namespace rivulet::game {

class PanelFocus : public FocusScope {
public:
    // Where the focus rests first; the panel's first button when not set or not pressable.
    engine::Ref<engine::UiButton> preferred;
    // What back does while the panel takes the keys; unset leaves back to the game.
    std::function<void()> onBack;
    struct Shortcut {
        int key = 0; // a code of Keys.h, pressed without Ctrl
        engine::Ref<engine::UiButton> button;
    };
    std::vector<Shortcut> shortcuts;

    // Canvas units between a button's edge and its ring.
    static constexpr float kRingMargin = 7.0f;
    static constexpr const char* kRingName = "Focus ring";

    int Priority() const override;
    bool Live() const override;
    std::vector<Target> Targets() const override;

protected:
    int DefaultTarget(const std::vector<Target>& targets) const override;
    bool OnKey(const engine::InputSystem::KeyPress& press) override;
    bool OnBack() override;
    // A dialog shown again (the next level's end) offers its preferred choice first, not the
    // one pressed last time.
    bool StartsAfreshWhenShown() const override { return true; }
    void PlaceRing(engine::GameObject* target) override;

private:
    const engine::Canvas* RootCanvas() const;
    void MakeRing(engine::GameObject& target);

    engine::Ref<engine::GameObject> ring_;
    engine::Ref<engine::GameObject> ringTarget_; // the button the ring was fitted to
};

} // namespace rivulet::game
