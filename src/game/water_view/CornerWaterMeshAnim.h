#pragma once
// The water of a corner channel: ten vertices in five pairs around the bend, from the R180
// edge ({0, 1}) to the R90 edge ({8, 9}). Its frame has the channel open at +x and -z; the
// corner pieces mount it a quarter turn back so that it meets their own open sides.

#include "game/water_view/WaterMeshAnim.h"

namespace rivulet::game {

class CornerWaterMeshAnim : public WaterMeshAnim {
public:
    static constexpr int kVertexCount = 10;
    static const EdgeTable vertexPerConnectorCorner;

    const VertexGroups vertexGroupsFrom90{{9, 8}, {7, 6}, {5, 4}, {3, 2}, {1, 0}};
    const VertexGroups vertexGroupsFrom180{{0, 1}, {2, 3}, {4, 5}, {6, 7}, {8, 9}};
    const VertexGroups vertexGroupsFrom90and180{{0, 1, 8, 9}, {2, 3, 6, 7}, {4, 5}};
    const VertexGroups vertexGroupsFlat{{0, 1, 2, 3, 4, 5, 6, 7, 8, 9}};

    CornerWaterMeshAnim();

    // From the R90 edge when the exit is R90, from the R180 edge otherwise.
    void FillFromConnector(ModuleConnector* connector, bool slow) override;
    void FillFromConnectors(const std::vector<ModuleConnector*>& connectors, bool slow) override;
    void DrainFromConnector(ModuleConnector* connector, bool slow) override;
    int ExpectedVertexCount() const override { return kVertexCount; }
};

} // namespace rivulet::game
