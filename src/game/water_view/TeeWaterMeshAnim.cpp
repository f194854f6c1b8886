/*
 * Holds the one set of band tables that all tee surfaces point at and hands it to the shared
 * animator, which does the moving.
 */
#include "game/water_view/TeeWaterMeshAnim.h"

namespace rivulet::game {

const SurfaceShape& TeeWaterMeshAnim::Shape() {
    // Each fill row must name every one of the 16 vertices exactly once: a fill ends only when its
    // count of full vertices reaches the mesh's vertex count, so an omitted vertex would keep it
    // running.
    static const SurfaceShape shape{
        .vertexCount = kVertexCount,
        .edges = {std::vector<int>{0, 1}, std::vector<int>{2, 5}, std::vector<int>{8, 9},
                  std::vector<int>{-1}},
        .fills = {{{0}, {{1, 0}, {4, 10, 3, 14}, {7, 15, 6, 11, 12, 13}, {2, 5, 8, 9}}},
                  {{1}, {{2, 5}, {3, 14, 6, 11, 12, 13}, {4, 10, 7, 15}, {8, 9, 1, 0}}},
                  {{2}, {{8, 9}, {7, 15, 6, 11, 12, 13}, {4, 10, 3, 14}, {0, 1, 2, 5}}},
                  {{0, 1}, {{1, 0, 2, 5}, {4, 10, 3, 14, 6, 11, 12, 13}, {7, 15}, {9, 8}}},
                  {{0, 2}, {{1, 0, 9, 8}, {4, 10, 3, 14, 7, 15, 6, 11, 12, 13}, {5, 2}}},
                  {{1, 2}, {{2, 5, 9, 8}, {7, 15, 6, 11, 12, 13, 3, 14}, {4, 10}, {1, 0}}},
                  {{0, 1, 2}, {{1, 0, 2, 5, 8, 9}, {3, 14, 6, 11, 12, 13, 7, 15, 4, 10}}}},
        // R270 has no edge on a tee; the piece's own exits never enter there.
        .fallbackEntry = 0,
        .drain = SurfaceShape::AllTogether(kVertexCount)};
    return shape;
}

TeeWaterMeshAnim::TeeWaterMeshAnim() : WaterMeshAnim(Shape()) {}

} // namespace rivulet::game
