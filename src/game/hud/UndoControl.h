#pragma once
// The level's undo control: it takes back the player's last turn when its button is
// clicked or U, Ctrl+Z or Backspace is pressed, and makes a turn taken back again on Ctrl+Y
// or Ctrl+Shift+Z. The button shows only while play runs, so it is gone before the water
// starts and once the level has ended, and a turn can never be taken back into (or made
// again in) a finished level. While there is no turn to take back (none made yet, all
// taken back, or the last one still turning) it shows dimmed and ignores the pointer.
//
// The overlay that holds the button puts this component beside it and hands it the button.

#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"

namespace rivulet::engine {
class UiButton;
}

namespace rivulet::game {

class UndoControl : public engine::Behaviour {
public:
    // The button that takes a turn back; shown and hidden by this control.
    engine::Ref<engine::UiButton> button;

    // Takes back the last turn through the water network while play runs; nothing otherwise.
    void OnUndo();
    // Alpha of the button's picture while there is nothing to take back.
    static constexpr float kDimmedAlpha = 0.45f;

    // Whether the level's session is playing (the button shows).
    static bool PlayRuns();
    // Whether a turn may be taken back now: play runs and the network has one.
    static bool CanUndo();
    // Whether this frame's keys ask for an undo (U, Ctrl+Z or Backspace).
    static bool UndoKeyPressed();

    // Makes the turn taken back last again while play runs; nothing otherwise.
    void OnRedo();
    // Whether this frame's keys ask for a redo (Ctrl+Y or Ctrl+Shift+Z).
    static bool RedoKeyPressed();

protected:
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    void ShowButton(bool shown);
    void EnableButton(bool enabled);

    engine::Ref<engine::UiButton> subscribed_;
};

} // namespace rivulet::game
