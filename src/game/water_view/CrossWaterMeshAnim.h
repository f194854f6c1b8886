#pragma once
// The water of a four-way basin: eighteen vertices, the four edges R0 {0, 1}, R90 {2, 6},
// R180 {10, 11} and R270 {5, 9} and ten inner vertices. Layout of the surface's frame (x
// right, z up the page; w is the channel's half width, m half-way from w to the edge):
//
//            0  1                 z = +0.5
//           12  16                z = +m
//    5   4      3   2             z = +w
//       14      15                z =  0
//    9   8      7   6             z = -w
//           13  17                z = -m
//           10  11                z = -0.5
//
// Single entries fill the entry edge, then the inner vertices nearer to it, then the farther
// ones, then every other edge together; pairs and triples start from all their edges; water
// from all four sides fills the edges, then the whole inside.

#include "game/water_view/WaterMeshAnim.h"

namespace rivulet::game {

class CrossWaterMeshAnim : public WaterMeshAnim {
public:
    static constexpr int kVertexCount = 18;
    static const EdgeTable vertexPerConnectorCross;

    const VertexGroups vertexGroupsFrom0{
        {0, 1}, {4, 12, 3, 16}, {8, 17, 7, 13, 14, 15}, {2, 6, 10, 11, 9, 5}};
    const VertexGroups vertexGroupsFrom90{
        {2, 6}, {3, 15, 7, 16, 17}, {4, 14, 8, 12, 13}, {0, 1, 10, 11, 5, 9}};
    const VertexGroups vertexGroupsFrom180{
        {10, 11}, {8, 13, 7, 17}, {4, 16, 3, 12, 14, 15}, {2, 6, 0, 1, 9, 5}};
    const VertexGroups vertexGroupsFrom270{
        {5, 9}, {4, 14, 8, 12, 13}, {3, 15, 7, 16, 17}, {0, 1, 2, 6, 10, 11}};

    const VertexGroups vertexGroupsFrom0and90{
        {0, 1, 2, 6}, {3, 4, 12, 16, 15, 7, 17}, {14, 8, 13}, {10, 11, 5, 9}};
    const VertexGroups vertexGroupsFrom90and180{
        {2, 6, 10, 11}, {7, 8, 13, 17, 15, 3, 16}, {14, 4, 12}, {0, 1, 5, 9}};
    const VertexGroups vertexGroupsFrom180and270{
        {10, 11, 5, 9}, {8, 7, 13, 17, 14, 4, 12}, {15, 3, 16}, {0, 1, 2, 6}};
    const VertexGroups vertexGroupsFrom270and0{
        {5, 9, 0, 1}, {4, 3, 12, 16, 14, 8, 13}, {15, 7, 17}, {2, 6, 10, 11}};
    const VertexGroups vertexGroupsFrom0and180{
        {0, 1, 10, 11}, {3, 4, 7, 8, 12, 13, 14, 15, 16, 17}, {2, 6, 5, 9}};
    const VertexGroups vertexGroupsFrom90and270{
        {2, 6, 5, 9}, {3, 4, 7, 8, 12, 13, 14, 15, 16, 17}, {0, 1, 10, 11}};

    const VertexGroups vertexGroupsFrom0and90and180{
        {0, 1, 2, 6, 10, 11}, {3, 4, 7, 8, 12, 13, 14, 15, 16, 17}, {5, 9}};
    const VertexGroups vertexGroupsFrom90and180and270{
        {2, 6, 10, 11, 5, 9}, {3, 4, 7, 8, 12, 13, 14, 15, 16, 17}, {0, 1}};
    const VertexGroups vertexGroupsFrom180and270and0{
        {10, 11, 5, 9, 0, 1}, {3, 4, 7, 8, 12, 13, 14, 15, 16, 17}, {2, 6}};
    const VertexGroups vertexGroupsFrom270and0and90{
        {5, 9, 0, 1, 2, 6}, {3, 4, 7, 8, 12, 13, 14, 15, 16, 17}, {10, 11}};

    const VertexGroups vertexGroupsFillFromAll{{0, 1, 2, 6, 10, 11, 5, 9},
                                               {4, 12, 3, 16, 7, 13, 14, 15, 8, 17}};
    const VertexGroups vertexGroupsFlat{{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17}};

    CrossWaterMeshAnim();

    void FillFromConnector(ModuleConnector* connector, bool slow) override;
    void FillFromConnectors(const std::vector<ModuleConnector*>& connectors, bool slow) override;
    void DrainFromConnector(ModuleConnector* connector, bool slow) override;
    int ExpectedVertexCount() const override { return kVertexCount; }

    // The table for water entering through `connectors` at once: by the set of their
    // directions for two, three or four of them, otherwise by the first one's direction.
    const VertexGroups& GetAnimVertexArray(const std::vector<ModuleConnector*>& connectors) const;
};

} // namespace rivulet::game
