/*
 * Chooses the order in which the four-way basin's vertices rise or fall and hands it to the base
 * class's fill and drain routines. A fill looks up its band table by the set of directions the
 * water enters through, while a drain uses one flat table whatever the exit. Each new fill or
 * drain goes through StopOldAndStartRoutine.
 */
#include "game/water_view/CrossWaterMeshAnim.h"

#include "engine/core/Log.h"
#include "game/board/ModuleConnector.h"
#include "game/water_view/DirectionSet.h"

namespace rivulet::game {

const WaterMeshAnim::EdgeTable CrossWaterMeshAnim::vertexPerConnectorCross{
    std::vector<int>{0, 1}, std::vector<int>{2, 6}, std::vector<int>{10, 11}, std::vector<int>{5, 9}};

CrossWaterMeshAnim::CrossWaterMeshAnim() : WaterMeshAnim(vertexPerConnectorCross) {}

// The connector must not be null, as the table lookup reads its type. Only this single-entry fill
// records fillFromCon; the fill from several connectors leaves it as it was.
void CrossWaterMeshAnim::FillFromConnector(ModuleConnector* connector, bool slow) {
    fillFromCon = connector;
    StopOldAndStartRoutine(Fill(GetAnimVertexArray({connector}), slow));
}

void CrossWaterMeshAnim::FillFromConnectors(const std::vector<ModuleConnector*>& connectors, bool slow) {
    StopOldAndStartRoutine(Fill(GetAnimVertexArray(connectors), slow));
}

void CrossWaterMeshAnim::DrainFromConnector(ModuleConnector*, bool) {
    StopOldAndStartRoutine(Drain(vertexGroupsFlat, false));
}

const WaterMeshAnim::VertexGroups&
CrossWaterMeshAnim::GetAnimVertexArray(const std::vector<ModuleConnector*>& connectors) const {
    if (debug) engine::Log::Info("GetAnimVertexArray = " + std::to_string(connectors.size()));
    using D = DirectionSet;
    // A set ignores order and repeats, so R90 with R0 selects the same table as R0 with R90.
    const D entries = D::Of(GetConnectorsTypes(connectors));
    const std::pair<D, const VertexGroups*> bySet[] = {
        {D{0, 1}, &vertexGroupsFrom0and90},           {D{1, 2}, &vertexGroupsFrom90and180},
        {D{2, 3}, &vertexGroupsFrom180and270},        {D{3, 0}, &vertexGroupsFrom270and0},
        {D{0, 2}, &vertexGroupsFrom0and180},          {D{1, 3}, &vertexGroupsFrom90and270},
        {D{0, 1, 2}, &vertexGroupsFrom0and90and180},  {D{1, 2, 3}, &vertexGroupsFrom90and180and270},
        {D{2, 3, 0}, &vertexGroupsFrom180and270and0}, {D{3, 0, 1}, &vertexGroupsFrom270and0and90},
        {D{0, 1, 2, 3}, &vertexGroupsFillFromAll},
    };
    for (const auto& [set, table] : bySet)
        if (entries == set) return *table;
    // The rows above cover all eleven sets of two or more directions, so only a single direction
    // or an empty list gets here; empty counts as R0.
    switch (connectors.empty() ? ModuleConnectorType::R0 : connectors.front()->type) {
    case ModuleConnectorType::R90:
        return vertexGroupsFrom90;
    case ModuleConnectorType::R180:
        return vertexGroupsFrom180;
    case ModuleConnectorType::R270:
        return vertexGroupsFrom270;
    default:
        return vertexGroupsFrom0;
    }
}

} // namespace rivulet::game
