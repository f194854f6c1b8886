#pragma once
// The menu's sound switch: a 3D button whose click turns all sound on or off through the
// sound manager, and whose face shows the setting (a speaker with waves, or struck out).

#include "game/widgets/MenuButton3D.h"

#include <array>
#include <memory>

namespace rivulet::engine {
class Sprite;
}

namespace rivulet::game {

class MusicButton : public MenuButton3D {
public:
    // Sound on resting, sound on pressed, sound off resting, sound off pressed.
    std::array<std::shared_ptr<engine::Sprite>, 4> sprites;

    // Switches sound and shows the new setting.
    void Toggle();
    // Shows the faces of the stored setting (nothing without a sound manager): the off
    // faces for anything stored but 1.
    void UpdateState();

protected:
    void Start() override;
    void OnClick() override { Toggle(); }
};

} // namespace rivulet::game
