#include "game/water_view/StraightLongWaterMeshAnim.h"

#include "game/board/ModuleConnector.h"

#include <algorithm>
#include <array>
#include <numeric>

namespace rivulet::game {
namespace {

struct MiddlePair {
    int band;
    int first;
    int second;
};

// The order within a band is the modelling tool's; kept as numbered.
constexpr std::array<MiddlePair, 5> kMiddlePairs{
    {{4, 50, 51}, {8, 53, 52}, {12, 54, 55}, {16, 56, 57}, {20, 58, 59}}};

WaterMeshAnim::VertexGroups Reversed(WaterMeshAnim::VertexGroups bands) {
    std::reverse(bands.begin(), bands.end());
    return bands;
}

WaterMeshAnim::VertexGroups AllVertices(int count) {
    std::vector<int> all(static_cast<size_t>(count));
    std::iota(all.begin(), all.end(), 0);
    return {all};
}

} // namespace

const WaterMeshAnim::EdgeTable StraightLongWaterMeshAnim::vertexPerConnectorStraight{
    std::vector<int>{0, 1}, std::vector<int>{-1}, std::vector<int>{48, 49}, std::vector<int>{-1}};

WaterMeshAnim::VertexGroups StraightLongWaterMeshAnim::BandsFromR0() {
    VertexGroups bands;
    for (int k = 0; k < kBandCount; ++k)
        bands.push_back({2 * k, 2 * k + 1});
    for (const MiddlePair& pair : kMiddlePairs) {
        bands[static_cast<size_t>(pair.band)].push_back(pair.first);
        bands[static_cast<size_t>(pair.band)].push_back(pair.second);
    }
    return bands;
}

StraightLongWaterMeshAnim::StraightLongWaterMeshAnim()
    : WaterMeshAnim(vertexPerConnectorStraight), vertexGroupsFrom0(BandsFromR0()),
      vertexGroupsFrom180(Reversed(BandsFromR0())), vertexGroupsFrom0and180(BandsFromR0()),
      vertexGroupsFlat(AllVertices(kVertexCount)) {}

void StraightLongWaterMeshAnim::FillFromConnector(ModuleConnector* connector, bool slow) {
    fillFromCon = connector;
    StopOldAndStartRoutine(
        Fill(connector->type == ModuleConnectorType::R0 ? vertexGroupsFrom0 : vertexGroupsFrom180, slow));
}

void StraightLongWaterMeshAnim::FillFromConnectors(const std::vector<ModuleConnector*>&, bool slow) {
    StopOldAndStartRoutine(Fill(vertexGroupsFrom0and180, slow));
}

void StraightLongWaterMeshAnim::DrainFromConnector(ModuleConnector*, bool) {
    StopOldAndStartRoutine(Drain(vertexGroupsFlat, false));
}

} // namespace rivulet::game
