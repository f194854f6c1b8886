#pragma once
// The piece templates: one for every piece type an inner cell can hold, and the border's end
// piece (the source or an outlet). Every template builds, below its root:
//
//   mesh      the channel model (the root's first child: restart and batching move it)
//   water     the water surface with its animation and the animation events handler
//   shadow    the ground shadow sprite
//   exit ...  one exit per open side, in side order R0, R90, R180, R270, each facing out of
//             the piece at the middle of its cell edge, at the water's height
//   ...       the moving parts (wheel, screw, plume) and decorations
//
// and on the root the piece (Shape, or BorderShape for the border), the filling driver, and
// for inner pieces the tap target with its collider.
//
// Which water surface each piece carries:
//   Straight, StraightFixed, Watermill   StraightWaterMeshAnim
//   Screw                                StraightLongWaterMeshAnim (its trough's fine bands)
//   Corner, CornerFixed                  CornerWaterMeshAnim
//   Tee, TeeFixed                        TeeWaterMeshAnim
//   Geyser                               CrossWaterMeshAnim (a pool; its side arms are closed)
//   the border's end piece               StraightWaterMeshAnim
//
// An exit's `type` indexes its surface's tables. The corner and tee surfaces are drawn open
// at R90 + R180 and R0 + R90 + R180 in their own frame, so those pieces mount them a quarter
// turn back (-90 degrees about y) to meet their open sides R0 + R90 and R270 + R0 + R90: on
// them an exit's `type` is one quarter on from the side it stands on. Every other piece's
// exits have the type of their side.

#include "engine/core/Template.h"
#include "game/core/Enums.h"

#include <vector>

namespace rivulet::game::ShapeTemplates {

// The template of an inner piece of `type` (Straight .. Geyser); an invalid template for Empty.
const engine::ObjectTemplate& Inner(ShapeTypeEnum type);
// Every inner piece template, Straight to Geyser: an inner cell's template list.
const std::vector<engine::ObjectTemplate>& AllInner();
// The border's end piece, of type Straight: its first exit is the inner end (R0), its second
// the outer end (R180).
const engine::ObjectTemplate& BorderEnd();
// A straight channel for the scenery beside the board (the inflow and outflow pieces): the
// model, water and exits of a straight, with a plain AbstractShape that never turns and no
// tap target; its first exit is R0 (+z), its second R180.
const engine::ObjectTemplate& Decorative();

// The side (0..3 for R0..R270 of the unturned piece) an exit of `type` stands on in a piece
// of `shape`; the inverse of the mounting described above.
int SideOfExitType(ShapeTypeEnum shape, ModuleConnectorType type);

} // namespace rivulet::game::ShapeTemplates
