#pragma once
// A button of the menu's row (sound, rate, cloud saves): the resting tint every 3D button
// returns to, the pointer taken only while clickable, and OnClick for a completed tap.

#include "game/widgets/Button3D.h"

namespace rivulet::game {

class MenuButton3D : public Button3D {
public:
    void OnPointerDown(const engine::PointerEventData& data) override;
    void OnPointerUp(const engine::PointerEventData& data) override;
    void OnPointerClick(const engine::PointerEventData& data) override;

protected:
    void Start() override;
    // The button's own action, after the tap handling of every 3D button.
    virtual void OnClick() = 0;
};

} // namespace rivulet::game
