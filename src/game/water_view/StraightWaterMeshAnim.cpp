/*
 * Picks the band table for a straight channel by where the water enters, then starts the base
 * class's fill or drain with it.
 */
#include "game/water_view/StraightWaterMeshAnim.h"

#include "game/board/ModuleConnector.h"

namespace rivulet::game {

const WaterMeshAnim::EdgeTable StraightWaterMeshAnim::vertexPerConnectorStraight{
    std::vector<int>{0, 1}, std::vector<int>{-1}, std::vector<int>{9, 8}, std::vector<int>{-1}};

StraightWaterMeshAnim::StraightWaterMeshAnim() : WaterMeshAnim(vertexPerConnectorStraight) {}

void StraightWaterMeshAnim::FillFromConnector(ModuleConnector* connector, bool slow) {
    fillFromCon = connector;
    // Any type other than R0 takes the R180 table; the connector must not be null.
    StopOldAndStartRoutine(
        Fill(connector->type == ModuleConnectorType::R0 ? vertexGroupsFrom0 : vertexGroupsFrom180, slow));
}

// The list is not looked at: this call means water from both ends.
void StraightWaterMeshAnim::FillFromConnectors(const std::vector<ModuleConnector*>&, bool slow) {
    StopOldAndStartRoutine(Fill(vertexGroupsFrom0and180, slow));
}

void StraightWaterMeshAnim::DrainFromConnector(ModuleConnector*, bool) {
    StopOldAndStartRoutine(Drain(vertexGroupsFlat, false));
}

} // namespace rivulet::game
