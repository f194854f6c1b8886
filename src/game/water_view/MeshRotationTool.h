#pragma once
// A setup aid for models made with z up: swaps each direct child's local y and z angles and
// clears x, so the children stand with y up.

#include "engine/core/Behaviour.h"

namespace rivulet::game {

class MeshRotationTool : public engine::Behaviour {
public:
    // For each direct child: local Euler angles (x, y, z) become (0, z, y).
    void SwapZY();
};

} // namespace rivulet::game
