#pragma once
// The level's plain field of grass, under everything. A level with its own surroundings
// brings its own ground, with streams and shores dug into it, so the plain field steps aside.

#include "engine/core/Behaviour.h"

namespace rivulet::game {

class PlainGround : public engine::Behaviour {
protected:
    // After the session controller and the stand-in, which place the surroundings.
    void Start() override;
};

} // namespace rivulet::game
