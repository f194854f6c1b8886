#pragma once
// The water of a four-way basin: eighteen vertices, the four edges R0 {0, 1}, R90 {2, 6},
// R180 {10, 11} and R270 {5, 9} and ten inner vertices. Layout of the surface's frame (x
// right, z up the page; w is the channel's half width, m half-way from w to the edge):
//
//            0  1                 z = +0.5
//           12  16                z = +m
//    5   4      3   2             z = +w
//       14      15                z =  0
//    9   8      7   6             z = -w
//           13  17                z = -m
//           10  11                z = -0.5
//
// Single entries fill the entry edge, then the inner vertices nearer to it, then the farther
// ones, then every other edge together; pairs and triples start from all their edges; water
// from all four sides fills the edges, then the whole inside.

#include "game/water_view/WaterMeshAnim.h"

namespace rivulet::game {

class CrossWaterMeshAnim : public WaterMeshAnim {
public:
    static constexpr int kVertexCount = 18;
    // The tables every such surface shares.
    static const SurfaceShape& Shape();

    CrossWaterMeshAnim();
};

} // namespace rivulet::game
