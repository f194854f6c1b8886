#pragma once
// Actions the overlay's buttons are bound to.

#include "engine/core/Behaviour.h"

namespace rivulet::game {

class GameUI : public engine::Behaviour {
public:
    // Back to the menu through the level loader; nothing without one.
    void OnClickBackToMesh();
};

} // namespace rivulet::game
