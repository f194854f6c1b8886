// The water surfaces' numbering: every band table covers its mesh exactly once and starts at
// the edges the water enters by, each exit edge lies on its side of the mesh, and the
// branching surfaces pick the table of the exits water enters through.

#include "engine/render/Mesh.h"
#include "game/board/ModuleConnector.h"
#include "game/scenes/ModelsWater.h"
#include "game/scenes/PieceGeometry.h"
#include "game/water_view/CornerWaterMeshAnim.h"
#include "game/water_view/CrossWaterMeshAnim.h"
#include "game/water_view/StraightLongWaterMeshAnim.h"
#include "game/water_view/StraightWaterMeshAnim.h"
#include "game/water_view/TeeWaterMeshAnim.h"

#include <gtest/gtest.h>
#include <set>

namespace {

using rivulet::game::ModuleConnectorType;
using rivulet::game::SurfaceShape;

std::set<int> AsSet(const std::vector<int>& band) {
    return {band.begin(), band.end()};
}

struct Shape {
    std::string name;
    const SurfaceShape* shape;
    std::shared_ptr<rivulet::engine::Mesh> mesh;
};

std::vector<Shape> AllShapes() {
    using namespace rivulet::game;
    return {{"straight", &StraightWaterMeshAnim::Shape(), ModelsWater::StraightSurface()},
            {"long straight", &StraightLongWaterMeshAnim::Shape(), ModelsWater::StraightLongSurface()},
            {"corner", &CornerWaterMeshAnim::Shape(), ModelsWater::CornerSurface()},
            {"tee", &TeeWaterMeshAnim::Shape(), ModelsWater::TeeSurface()},
            {"cross", &CrossWaterMeshAnim::Shape(), ModelsWater::CrossSurface()},
            {"narrow cross", &CrossWaterMeshAnim::Shape(), ModelsWater::CrossSurface(0.33f)}};
}

bool HasExit(const SurfaceShape& shape, int direction) {
    return shape.edges[static_cast<size_t>(direction)].front() != -1;
}

// Every subset of the shape's exit directions, as the exits water may enter through.
std::vector<std::vector<int>> EntrySets(const SurfaceShape& shape) {
    std::vector<std::vector<int>> sets;
    for (unsigned mask = 1; mask < 16; ++mask) {
        std::vector<int> set;
        bool possible = true;
        for (int d = 0; d < 4; ++d)
            if (mask & (1u << d)) {
                possible = possible && HasExit(shape, d);
                set.push_back(d);
            }
        if (possible) sets.push_back(set);
    }
    return sets;
}

// Where a fill from `entries` must start: the edges of those exits. The long straight's
// trough fills from its R0 end also when water enters at both ends.
std::set<int> ExpectedFirstBand(const Shape& shape, std::vector<int> entries) {
    if (shape.name == "long straight" && entries.size() == 2) entries = {0};
    std::set<int> vertices;
    for (int d : entries)
        for (int v : shape.shape->edges[static_cast<size_t>(d)])
            vertices.insert(v);
    return vertices;
}

void ExpectEveryVertexOnce(const SurfaceShape::VertexGroups& bands, int vertexCount,
                           const std::string& where) {
    std::vector<int> seen(static_cast<size_t>(vertexCount), 0);
    for (const std::vector<int>& band : bands)
        for (int v : band) {
            ASSERT_GE(v, 0) << where;
            ASSERT_LT(v, vertexCount) << where;
            ++seen[static_cast<size_t>(v)];
        }
    for (int v = 0; v < vertexCount; ++v)
        EXPECT_EQ(seen[static_cast<size_t>(v)], 1) << where << ": vertex " << v;
}

TEST(SurfaceTables, EveryTableListsEveryVertexOnceAndStartsAtItsEntryEdges) {
    for (const Shape& shape : AllShapes()) {
        const SurfaceShape& tables = *shape.shape;
        for (const SurfaceShape::Fill& fill : tables.fills)
            ExpectEveryVertexOnce(fill.bands, tables.vertexCount, shape.name + " fill");
        ExpectEveryVertexOnce(tables.drain, tables.vertexCount, shape.name + " drain");
        EXPECT_EQ(tables.drain.size(), 1u) << shape.name << ": a drain moves every vertex together";
    }
}

// The one selection every surface shares: whichever of its exits water enters through, the
// fill starts at exactly their edges (a single exit: its own edge).
TEST(SurfaceTables, EverySetOfEntryExitsFillsFromItsOwnEdges) {
    for (const Shape& shape : AllShapes()) {
        for (const std::vector<int>& entries : EntrySets(*shape.shape)) {
            std::vector<ModuleConnectorType> types;
            for (int d : entries)
                types.push_back(static_cast<ModuleConnectorType>(d));
            std::string where = shape.name + " from";
            for (int d : entries)
                where += " " + std::to_string(d * 90);
            EXPECT_EQ(AsSet(shape.shape->BandsFor(types).front()), ExpectedFirstBand(shape, entries))
                << where;
        }
    }
}

// An edge's vertices lie on the mesh's outline on their own side, as far out as any vertex.
TEST(SurfaceTables, EachExitEdgeLiesOnItsSideOfTheMesh) {
    using namespace rivulet::game;
    const glm::vec3 outward[] = {{0, 0, 1}, {1, 0, 0}, {0, 0, -1}, {-1, 0, 0}};
    for (const Shape& shape : AllShapes()) {
        const auto& mesh = shape.mesh;
        ASSERT_EQ(mesh->VertexCount(), shape.shape->vertexCount) << shape.name;
        for (int d = 0; d < 4; ++d) {
            if (!HasExit(*shape.shape, d)) continue;
            const std::vector<int>& edge = shape.shape->edges[static_cast<size_t>(d)];
            float farthest = -1.0f;
            for (const glm::vec3& vertex : mesh->Vertices())
                farthest = std::max(farthest, glm::dot(vertex, outward[d]));
            for (int v : edge)
                EXPECT_NEAR(glm::dot(mesh->Vertices()[static_cast<size_t>(v)], outward[d]), farthest, 1e-5f)
                    << shape.name << " direction " << d << " vertex " << v;
            // The edge is the channel's whole width, centred on the side's middle.
            const glm::vec3 a = mesh->Vertices()[static_cast<size_t>(edge[0])];
            const glm::vec3 b = mesh->Vertices()[static_cast<size_t>(edge[1])];
            EXPECT_NEAR(glm::distance(a, b), 2.0f * PieceGeometry::kChannelHalf, 1e-5f) << shape.name;
            EXPECT_NEAR(glm::length(glm::cross((a + b) * 0.5f, outward[d])), 0.0f, 1e-5f) << shape.name;
        }
    }
}

} // namespace
