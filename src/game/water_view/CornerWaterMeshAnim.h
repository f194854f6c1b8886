#pragma once
// The water of a corner channel: ten vertices in five pairs around the bend, from the R180
// edge ({0, 1}) to the R90 edge ({8, 9}). Its frame has the channel open at +x and -z; the
// corner pieces mount it a quarter turn back so that it meets their own open sides.

#include "game/water_view/WaterMeshAnim.h"

namespace rivulet::game {

class CornerWaterMeshAnim : public WaterMeshAnim {
public:
    static constexpr int kVertexCount = 10;
    // The tables every such surface shares.
    static const SurfaceShape& Shape();

    CornerWaterMeshAnim();
};

} // namespace rivulet::game
