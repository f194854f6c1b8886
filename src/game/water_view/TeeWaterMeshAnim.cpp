#include "game/water_view/TeeWaterMeshAnim.h"

#include "engine/core/Log.h"
#include "game/board/ModuleConnector.h"
#include "game/water_view/DirectionSet.h"

namespace rivulet::game {

const WaterMeshAnim::EdgeTable TeeWaterMeshAnim::vertexPerConnectorTee{
    std::vector<int>{0, 1}, std::vector<int>{2, 5}, std::vector<int>{8, 9}, std::vector<int>{-1}};

TeeWaterMeshAnim::TeeWaterMeshAnim() : WaterMeshAnim(vertexPerConnectorTee) {}

void TeeWaterMeshAnim::FillFromConnector(ModuleConnector* connector, bool slow) {
    fillFromCon = connector;
    StopOldAndStartRoutine(Fill(GetAnimVertexArray({connector}), slow));
}

void TeeWaterMeshAnim::FillFromConnectors(const std::vector<ModuleConnector*>& connectors, bool slow) {
    StopOldAndStartRoutine(Fill(GetAnimVertexArray(connectors), slow));
}

void TeeWaterMeshAnim::DrainFromConnector(ModuleConnector*, bool) {
    StopOldAndStartRoutine(Drain(vertexGroupsFlat, false));
}

const WaterMeshAnim::VertexGroups&
TeeWaterMeshAnim::GetAnimVertexArray(const std::vector<ModuleConnector*>& connectors) const {
    if (debug) engine::Log::Info("GetAnimVertexArray = " + std::to_string(connectors.size()));
    using D = DirectionSet;
    const D entries = D::Of(GetConnectorsTypes(connectors));
    if (entries == D{0, 1}) return vertexGroupsFrom0and90;
    if (entries == D{0, 2}) return vertexGroupsFrom0and180;
    if (entries == D{1, 2}) return vertexGroupsFrom90and180;
    if (entries == D{0, 1, 2}) return vertexGroupsFrom0and90and180;
    switch (connectors.empty() ? ModuleConnectorType::R0 : connectors.front()->type) {
    case ModuleConnectorType::R90:
        return vertexGroupsFrom90;
    case ModuleConnectorType::R180:
        return vertexGroupsFrom180;
    default:
        // R270 has no edge on a tee; the piece's own exits never enter there.
        return vertexGroupsFrom0;
    }
}

} // namespace rivulet::game
