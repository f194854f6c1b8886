#pragma once
// The level's hint: its button or the H key has the tutorial's hand point at the next piece
// to turn. The button shows while play runs. A hint costs nothing, but in a level with a
// budget of turns it is counted: the button wears the number of hints taken since the level
// started or was last restarted.
//
// The overlay that holds the button puts this component beside it and hands it the button
// and its badge.

#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"

namespace rivulet::engine {
class GameObject;
class UiButton;
class UiText;
} // namespace rivulet::engine

namespace rivulet::game {

class HintControl : public engine::Behaviour {
public:
    // The button that asks for a hint; shown and hidden by this control.
    engine::Ref<engine::UiButton> button;
    // The badge on the button and its number; shown only in a level with a budget of turns
    // once a hint has been taken.
    engine::Ref<engine::GameObject> badge;
    engine::Ref<engine::UiText> badgeText;

    // Shows the hint while play runs; nothing otherwise.
    void OnHint();
    // Whether a hint may be asked for now: the level's session is playing.
    static bool CanHint();
    // Whether this frame's keys ask for a hint (H).
    static bool HintKeyPressed();

protected:
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    void ShowButton(bool shown);
    void ShowCount(int hints);

    engine::Ref<engine::UiButton> subscribed_;
    int shownCount_ = -1;
};

} // namespace rivulet::game
