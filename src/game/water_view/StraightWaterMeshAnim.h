#pragma once
// The water of a one-cell straight channel: ten vertices in five pairs from the R0 end
// ({0, 1}) to the R180 end ({9, 8}).

#include "game/water_view/WaterMeshAnim.h"

namespace rivulet::game {

class StraightWaterMeshAnim : public WaterMeshAnim {
public:
    static constexpr int kVertexCount = 10;
    // The tables every such surface shares.
    static const SurfaceShape& Shape();

    StraightWaterMeshAnim();
};

} // namespace rivulet::game
