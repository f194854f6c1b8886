#pragma once
// The water of a long straight run (the screw's trough): sixty vertices in 25 bands from the
// R0 end ({0, 1}) to the R180 end ({48, 49}). Every fourth band from the fifth on also holds
// a pair of vertices down the middle of the trough (50 to 59), so the surface can bend around
// the screw's flights; the fine bands make the water creep along in small steps.

#include "game/water_view/WaterMeshAnim.h"

namespace rivulet::game {

class StraightLongWaterMeshAnim : public WaterMeshAnim {
public:
    static constexpr int kVertexCount = 60;
    // The tables every such surface shares.
    static const SurfaceShape& Shape();

    StraightLongWaterMeshAnim();
};

} // namespace rivulet::game
