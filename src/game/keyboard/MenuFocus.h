#pragma once
// Keyboard play in the chapter menu: the focus rests on the buttons of the scene, the
// shown chapter's level buttons (a locked one too, which shakes its no), the chapter arrows
// and the row's buttons, with a ring around the focused one. Enter or Space presses it as a
// tap would: a level opens, an arrow turns the carousel, the row's buttons do their part.
// Page Up and Page Down turn to the previous and next chapter.
//
// The focus starts on the level to play next (the open one) of the chapter shown, and goes
// there again when its button leaves the screen with its chapter.

#include "game/keyboard/FocusScope.h"
#include "game/keyboard/SceneFocusRing.h"

namespace rivulet::game {

class Button3D;
class ChapterSelector;

class MenuFocus : public FocusScope {
public:
    // The carousel; its chapters' buttons and arrows are looked up in the scene.
    engine::Ref<ChapterSelector> selector;

    // The ring's width against its button's.
    static constexpr float kRingScale = 1.3f;

    bool Live() const override;
    std::vector<Target> Targets() const override;

protected:
    int DefaultTarget(const std::vector<Target>& targets) const override;
    bool OnKey(const engine::InputSystem::KeyPress& press) override;
    void PlaceRing(engine::GameObject* target) override;

private:
    SceneFocusRing ring_{"focus_ring_round", 20};
};

} // namespace rivulet::game
