#include "game/water_view/CornerWaterMeshAnim.h"

#include "game/board/ModuleConnector.h"

namespace rivulet::game {

const WaterMeshAnim::EdgeTable CornerWaterMeshAnim::vertexPerConnectorCorner{
    std::vector<int>{-1}, std::vector<int>{8, 9}, std::vector<int>{0, 1}, std::vector<int>{-1}};

CornerWaterMeshAnim::CornerWaterMeshAnim() : WaterMeshAnim(vertexPerConnectorCorner) {}

void CornerWaterMeshAnim::FillFromConnector(ModuleConnector* connector, bool slow) {
    fillFromCon = connector;
    StopOldAndStartRoutine(
        Fill(connector->type == ModuleConnectorType::R90 ? vertexGroupsFrom90 : vertexGroupsFrom180, slow));
}

void CornerWaterMeshAnim::FillFromConnectors(const std::vector<ModuleConnector*>&, bool slow) {
    StopOldAndStartRoutine(Fill(vertexGroupsFrom90and180, slow));
}

void CornerWaterMeshAnim::DrainFromConnector(ModuleConnector*, bool) {
    StopOldAndStartRoutine(Drain(vertexGroupsFlat, false));
}

} // namespace rivulet::game
