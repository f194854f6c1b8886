#pragma once
// The water of a three-way channel: sixteen vertices, the through run from the R0 edge
// ({0, 1}) to the R180 edge ({8, 9}) and the branch to the R90 edge ({2, 5}); R270 is closed.
// The tee pieces mount it a quarter turn back so that it meets their own open sides.

#include "game/water_view/WaterMeshAnim.h"

namespace rivulet::game {

class TeeWaterMeshAnim : public WaterMeshAnim {
public:
    static constexpr int kVertexCount = 16;
    // The tables every such surface shares.
    static const SurfaceShape& Shape();

    TeeWaterMeshAnim();
};

} // namespace rivulet::game
