#pragma once
// The level's undo control: it takes back the player's last turn when its button is
// clicked or Ctrl+Z or Backspace is pressed. The button shows only while play runs, so it
// is gone before the water starts and once the level has ended, and a turn can never be
// taken back into a finished level.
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
    // Whether a turn may be taken back now: the level's session is playing.
    static bool CanUndo();
    // Whether this frame's keys ask for an undo (Ctrl+Z or Backspace).
    static bool UndoKeyPressed();

protected:
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    void ShowButton(bool shown);

    engine::Ref<engine::UiButton> subscribed_;
};

} // namespace rivulet::game
