#pragma once
// The water of a three-way channel: sixteen vertices, the through run from the R0 edge
// ({0, 1}) to the R180 edge ({8, 9}) and the branch to the R90 edge ({2, 5}); R270 is closed.
// The tee pieces mount it a quarter turn back so that it meets their own open sides.

#include "game/water_view/WaterMeshAnim.h"

namespace rivulet::game {

class TeeWaterMeshAnim : public WaterMeshAnim {
public:
    static constexpr int kVertexCount = 16;
    static const EdgeTable vertexPerConnectorTee;

    const VertexGroups vertexGroupsFrom0{{1, 0}, {4, 10, 3, 14}, {7, 15, 6, 11, 12, 13}, {2, 5, 8, 9}};
    const VertexGroups vertexGroupsFrom90{{2, 5}, {3, 14, 6, 11, 12, 13}, {4, 10, 7, 15}, {8, 9, 1, 0}};
    const VertexGroups vertexGroupsFrom180{{8, 9}, {7, 15, 6, 11, 12, 13}, {4, 10, 3, 14}, {0, 1, 2, 5}};
    const VertexGroups vertexGroupsFrom0and90{{1, 0, 2, 5}, {4, 10, 3, 14, 6, 11, 12, 13}, {7, 15}, {9, 8}};
    const VertexGroups vertexGroupsFrom0and180{{1, 0, 9, 8}, {4, 10, 3, 14, 7, 15, 6, 11, 12, 13}, {5, 2}};
    const VertexGroups vertexGroupsFrom90and180{{2, 5, 9, 8}, {7, 15, 6, 11, 12, 13, 3, 14}, {4, 10}, {1, 0}};
    const VertexGroups vertexGroupsFrom0and90and180{{1, 0, 2, 5, 8, 9}, {3, 14, 6, 11, 12, 13, 7, 15, 4, 10}};
    const VertexGroups vertexGroupsFlat{{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15}};

    TeeWaterMeshAnim();

    void FillFromConnector(ModuleConnector* connector, bool slow) override;
    void FillFromConnectors(const std::vector<ModuleConnector*>& connectors, bool slow) override;
    void DrainFromConnector(ModuleConnector* connector, bool slow) override;
    int ExpectedVertexCount() const override { return kVertexCount; }

    // The table for water entering through `connectors` at once: by the set of their
    // directions for two or three of them, otherwise by the first one's direction.
    const VertexGroups& GetAnimVertexArray(const std::vector<ModuleConnector*>& connectors) const;
};

} // namespace rivulet::game
