#pragma once
// The level's undo control: a button in the corner of the screen that takes back the
// player's last turn, with Ctrl+Z and Backspace as its keys. It shows only while play
// runs, so it is gone before the water starts and once the level has ended, and a turn
// can never be taken back into a finished level.

#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"

namespace rivulet::engine {
class Transform;
class UiButton;
} // namespace rivulet::engine

namespace rivulet::game {

class UndoControl : public engine::Behaviour {
public:
    // Below the end-of-level overlay, which covers it when it shows.
    static constexpr int kSortOrder = 40;

    // Makes the control's canvas and button under `parent` (a root when null).
    static UndoControl* Create(engine::Transform* parent = nullptr);

    engine::Ref<engine::UiButton> button;

    // Takes back the last turn through the water network while play runs; nothing otherwise.
    void OnUndo();
    // Whether a turn may be taken back now: the level's session is playing.
    static bool CanUndo();

protected:
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    void ShowButton(bool shown);
};

} // namespace rivulet::game
