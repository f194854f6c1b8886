/*
 * Resolves the directions water enters through to a band table, and builds the single-band table
 * used for draining.
 */
#include "game/water_view/SurfaceShape.h"

#include <numeric>

namespace rivulet::game {

const SurfaceShape::VertexGroups&
SurfaceShape::BandsFor(const std::vector<ModuleConnectorType>& entries) const {
    const auto tableOf = [this](DirectionSet set) -> const VertexGroups* {
        for (const Fill& fill : fills)
            if (fill.entries == set) return &fill.bands;
        return nullptr;
    };
    // Entries {R90, R0} with no table for that pair fall back to R90's own, as it comes first.
    if (const VertexGroups* exact = tableOf(DirectionSet::Of(entries))) return *exact;
    if (!entries.empty())
        if (const VertexGroups* first = tableOf(DirectionSet{ToInt(entries.front())})) return *first;
    if (const VertexGroups* fallback = tableOf(DirectionSet{fallbackEntry})) return *fallback;
    // The last resort needs at least one fill in the shape.
    return fills.front().bands;
}

SurfaceShape::VertexGroups SurfaceShape::AllTogether(int vertexCount) {
    std::vector<int> all(static_cast<size_t>(vertexCount));
    // Four vertices give the single band {0, 1, 2, 3}.
    std::iota(all.begin(), all.end(), 0);
    return {all};
}

} // namespace rivulet::game
