#include "game/water_view/StraightLongWaterMeshAnim.h"

#include <algorithm>
#include <array>

namespace rivulet::game {
namespace {

constexpr int kBandCount = 25;

struct MiddlePair {
    int band;
    int first;
    int second;
};

// The order within a band is the modelling tool's; kept as numbered.
constexpr std::array<MiddlePair, 5> kMiddlePairs{
    {{4, 50, 51}, {8, 53, 52}, {12, 54, 55}, {16, 56, 57}, {20, 58, 59}}};

// Pair {2k, 2k + 1} for band k, with the middle pair added in bands 4, 8, 12, 16 and 20.
SurfaceShape::VertexGroups BandsFromR0() {
    SurfaceShape::VertexGroups bands;
    for (int k = 0; k < kBandCount; ++k)
        bands.push_back({2 * k, 2 * k + 1});
    for (const MiddlePair& pair : kMiddlePairs) {
        bands[static_cast<size_t>(pair.band)].push_back(pair.first);
        bands[static_cast<size_t>(pair.band)].push_back(pair.second);
    }
    return bands;
}

SurfaceShape::VertexGroups Reversed(SurfaceShape::VertexGroups bands) {
    std::reverse(bands.begin(), bands.end());
    return bands;
}

} // namespace

const SurfaceShape& StraightLongWaterMeshAnim::Shape() {
    static const SurfaceShape shape{
        .vertexCount = kVertexCount,
        .edges = {std::vector<int>{0, 1}, std::vector<int>{-1}, std::vector<int>{48, 49},
                  std::vector<int>{-1}},
        // The trough fills from its R0 end also when water enters at both ends.
        .fills = {{{0}, BandsFromR0()}, {{2}, Reversed(BandsFromR0())}, {{0, 2}, BandsFromR0()}},
        .fallbackEntry = 2,
        .drain = SurfaceShape::AllTogether(kVertexCount)};
    return shape;
}

StraightLongWaterMeshAnim::StraightLongWaterMeshAnim() : WaterMeshAnim(Shape()) {}

} // namespace rivulet::game
