#pragma once
// Has the camera on its object render a depth texture from the start, for the effects that
// read the scene's depth.

#include "engine/core/Behaviour.h"

namespace rivulet::game {

class TurnOnDepthBuffer : public engine::Behaviour {
protected:
    void Start() override;
};

} // namespace rivulet::game
