#pragma once
// The water of a long straight run (the screw's trough): sixty vertices in 25 bands from the
// R0 end ({0, 1}) to the R180 end ({48, 49}). Every fourth band from the fifth on also holds
// a pair of vertices down the middle of the trough (50 to 59), so the surface can bend around
// the screw's flights; the fine bands make the water creep along in small steps.

#include "game/water_view/WaterMeshAnim.h"

namespace rivulet::game {

class StraightLongWaterMeshAnim : public WaterMeshAnim {
public:
    static constexpr int kVertexCount = 60;
    static constexpr int kBandCount = 25;
    static const EdgeTable vertexPerConnectorStraight;

    const VertexGroups vertexGroupsFrom0;
    const VertexGroups vertexGroupsFrom180;
    // The trough fills from its R0 end also when water enters at both ends.
    const VertexGroups vertexGroupsFrom0and180;
    const VertexGroups vertexGroupsFlat;

    StraightLongWaterMeshAnim();

    void FillFromConnector(ModuleConnector* connector, bool slow) override;
    void FillFromConnectors(const std::vector<ModuleConnector*>& connectors, bool slow) override;
    void DrainFromConnector(ModuleConnector* connector, bool slow) override;
    int ExpectedVertexCount() const override { return kVertexCount; }

    // The bands from the R0 end: pair {2k, 2k + 1} for band k, with the middle pair added in
    // bands 4, 8, 12, 16 and 20.
    static VertexGroups BandsFromR0();
};

} // namespace rivulet::game
