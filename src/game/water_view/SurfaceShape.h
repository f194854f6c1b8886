#pragma once
// A channel shape's water surface as data: how many vertices its mesh has, which of them
// form each exit's edge, and the order its bands rise in for each way the water can enter.
// Every shape's tables follow the same rules: a band table lists every vertex exactly once
// (a fill ends only when every vertex is full), a single entry's table starts with that
// exit's edge, and a table for several entries starts with all their edges.

#include "game/core/Enums.h"
#include "game/water_view/DirectionSet.h"

#include <array>
#include <vector>

namespace rivulet::game {

struct SurfaceShape {
    // Bands of vertex indices; band k starts rising once band k - 1 is a quarter full.
    using VertexGroups = std::vector<std::vector<int>>;
    // Per exit direction (R0..R270): the vertex indices of that exit's edge, or the single
    // value -1 where the shape has no exit.
    using EdgeTable = std::array<std::vector<int>, 4>;

    struct Fill {
        DirectionSet entries;
        VertexGroups bands;
    };

    int vertexCount = 0;
    EdgeTable edges;
    std::vector<Fill> fills;
    // The direction whose table serves an entry that no table names; the shape's own exits
    // never need it.
    int fallbackEntry = 0;
    // One band of every vertex: a drain lowers the whole surface together.
    VertexGroups drain;

    // The bands for water entering through `entries` at once: the table of exactly that
    // set, else the table of the first entry's direction, else the fallback's.
    const VertexGroups& BandsFor(const std::vector<ModuleConnectorType>& entries) const;

    // The drain table for `vertexCount` vertices.
    static VertexGroups AllTogether(int vertexCount);
};

} // namespace rivulet::game
