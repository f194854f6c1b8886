/*
 * Defines the shared, read-only tables that tell the water animation which vertices edge each exit
 * of the bend and in which order the bands rise.
 */
#include "game/water_view/CornerWaterMeshAnim.h"

namespace rivulet::game {

// Water from both ends meets in the middle, {0, 1, 8, 9}, then {2, 3, 6, 7}, then {4, 5}: three
// bands instead of five.
const SurfaceShape& CornerWaterMeshAnim::Shape() {
    static const SurfaceShape shape{
        .vertexCount = kVertexCount,
        .edges = {std::vector<int>{-1}, std::vector<int>{8, 9}, std::vector<int>{0, 1}, std::vector<int>{-1}},
        .fills = {{{1}, {{9, 8}, {7, 6}, {5, 4}, {3, 2}, {1, 0}}},
                  {{2}, {{0, 1}, {2, 3}, {4, 5}, {6, 7}, {8, 9}}},
                  {{1, 2}, {{0, 1, 8, 9}, {2, 3, 6, 7}, {4, 5}}}},
        .fallbackEntry = 2,
        .drain = SurfaceShape::AllTogether(kVertexCount)};
    return shape;
}

CornerWaterMeshAnim::CornerWaterMeshAnim() : WaterMeshAnim(Shape()) {}

} // namespace rivulet::game
