#pragma once
// The menu's rate button: a 3D button whose click opens this build's store page. It does
// not count as rating the game: only the prompt's stars do.

#include "game/widgets/MenuButton3D.h"

namespace rivulet::game {

class RateButton : public MenuButton3D {
protected:
    void OnClick() override;
};

} // namespace rivulet::game
