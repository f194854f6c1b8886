#pragma once
// The water models: the surfaces that rise in the channels, numbered exactly as the band
// tables of their animations require (see the *WaterMeshAnim classes), and the curtain of a
// waterfall.
//
// Surfaces lie flat at y = 0 in their own frame (R0 = +z, R90 = +x, R180 = -z, R270 = -x),
// share their vertices so they can bend, face up, and are coloured teal with alpha 0: the
// animation raises the vertices and fades them in.

#include "engine/render/Mesh.h"

#include <memory>

namespace rivulet::game::ModelsWater {

// Five pairs from the R0 edge {0, 1} to the R180 edge {9, 8}; even vertices on the -x side.
std::shared_ptr<engine::Mesh> StraightSurface();
// 25 pairs from R0 {0, 1} to R180 {48, 49}; bands 4, 8, 12, 16 and 20 also hold a middle pair
// (50 to 59) that splits the width where the screw's flights dip in.
std::shared_ptr<engine::Mesh> StraightLongSurface();
// Five pairs around the bend from the R180 edge {0, 1} to the R90 edge {8, 9}; even vertices
// on the inside of the bend.
std::shared_ptr<engine::Mesh> CornerSurface();
// The through run R0 {0, 1} to R180 {8, 9} and the branch to R90 {2, 5}.
std::shared_ptr<engine::Mesh> TeeSurface();
// Four arms (see CrossWaterMeshAnim.h for the layout). `sideReach` is how far the R90 and
// R270 arms reach from the centre: the cell edge (0.5) for a four-way channel, less for a
// basin whose sides are closed.
std::shared_ptr<engine::Mesh> CrossSurface(float sideReach = 0.5f);

// The waterfall's curtain in its exit's frame (+z out of the channel, y up, the exit at the
// origin): a sheet that leaves the channel lip at y = +yBecomeVisible, curls over the edge
// and falls to the ground, with a splash at its foot. Its x and z scale are its width and
// reach; alpha is animated, so every vertex starts at 1.
std::shared_ptr<engine::Mesh> WaterfallCurtain();

} // namespace rivulet::game::ModelsWater
