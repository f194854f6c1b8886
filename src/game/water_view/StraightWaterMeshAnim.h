#pragma once
// The water of a one-cell straight channel: ten vertices in five pairs from the R0 end
// ({0, 1}) to the R180 end ({9, 8}).

#include "game/water_view/WaterMeshAnim.h"

namespace rivulet::game {

class StraightWaterMeshAnim : public WaterMeshAnim {
public:
    static constexpr int kVertexCount = 10;
    static const EdgeTable vertexPerConnectorStraight;

    const VertexGroups vertexGroupsFrom0{{0, 1}, {2, 3}, {4, 5}, {6, 7}, {8, 9}};
    const VertexGroups vertexGroupsFrom180{{9, 8}, {7, 6}, {5, 4}, {3, 2}, {1, 0}};
    // Both ends first, meeting in the middle.
    const VertexGroups vertexGroupsFrom0and180{{0, 1, 8, 9}, {2, 3, 6, 7}, {4, 5}};
    const VertexGroups vertexGroupsFlat{{0, 1, 8, 9, 2, 3, 6, 7, 4, 5}};

    StraightWaterMeshAnim();

    // From the R0 end when the exit is R0, from the R180 end otherwise.
    void FillFromConnector(ModuleConnector* connector, bool slow) override;
    void FillFromConnectors(const std::vector<ModuleConnector*>& connectors, bool slow) override;
    void DrainFromConnector(ModuleConnector* connector, bool slow) override;
    int ExpectedVertexCount() const override { return kVertexCount; }
};

} // namespace rivulet::game
