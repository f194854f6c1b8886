// The water surfaces' numbering: every band table covers its mesh exactly once and starts at
// the edges the water enters by, each exit edge lies on its side of the mesh, and the
// branching surfaces pick the table of the exits water enters through.

#include "game/water_view/WaterViewKit.h"

#include "engine/render/Mesh.h"
#include "game/board/ModuleConnector.h"
#include "game/scenes/ModelsWater.h"
#include "game/scenes/PieceGeometry.h"
#include "game/water_view/CornerWaterMeshAnim.h"
#include "game/water_view/CrossWaterMeshAnim.h"
#include "game/water_view/StraightLongWaterMeshAnim.h"
#include "game/water_view/StraightWaterMeshAnim.h"
#include "game/water_view/TeeWaterMeshAnim.h"

#include <functional>
#include <gtest/gtest.h>
#include <set>

namespace {

using rivulet::game::WaterMeshAnim;
using Groups = WaterMeshAnim::VertexGroups;
using Edges = WaterMeshAnim::EdgeTable;

std::set<int> EdgesOf(const Edges& edges, std::initializer_list<int> directions) {
    std::set<int> vertices;
    for (int d : directions)
        for (int v : edges[static_cast<size_t>(d)])
            vertices.insert(v);
    return vertices;
}

std::set<int> AsSet(const std::vector<int>& band) {
    return {band.begin(), band.end()};
}

struct Table {
    std::string name;
    const Groups* groups;
    std::set<int> firstBand; // empty: a drain table (one band of everything)
};

struct Shape {
    std::string name;
    int vertexCount;
    const Edges* edges;
    std::vector<Table> tables;
};

std::vector<Shape> AllShapes() {
    static const rivulet::game::StraightWaterMeshAnim straight;
    static const rivulet::game::StraightLongWaterMeshAnim longStraight;
    static const rivulet::game::CornerWaterMeshAnim corner;
    static const rivulet::game::TeeWaterMeshAnim tee;
    static const rivulet::game::CrossWaterMeshAnim cross;
    const Edges& s = straight.vertexPerConnector;
    const Edges& l = longStraight.vertexPerConnector;
    const Edges& c = corner.vertexPerConnector;
    const Edges& t = tee.vertexPerConnector;
    const Edges& x = cross.vertexPerConnector;
    return {
        {"straight",
         10,
         &s,
         {{"From0", &straight.vertexGroupsFrom0, EdgesOf(s, {0})},
          {"From180", &straight.vertexGroupsFrom180, EdgesOf(s, {2})},
          {"From0and180", &straight.vertexGroupsFrom0and180, EdgesOf(s, {0, 2})},
          {"Flat", &straight.vertexGroupsFlat, {}}}},
        {"long straight",
         60,
         &l,
         {{"From0", &longStraight.vertexGroupsFrom0, EdgesOf(l, {0})},
          {"From180", &longStraight.vertexGroupsFrom180, EdgesOf(l, {2})},
          // Fills from its R0 end also when water enters at both ends.
          {"From0and180", &longStraight.vertexGroupsFrom0and180, EdgesOf(l, {0})},
          {"Flat", &longStraight.vertexGroupsFlat, {}}}},
        {"corner",
         10,
         &c,
         {{"From90", &corner.vertexGroupsFrom90, EdgesOf(c, {1})},
          {"From180", &corner.vertexGroupsFrom180, EdgesOf(c, {2})},
          {"From90and180", &corner.vertexGroupsFrom90and180, EdgesOf(c, {1, 2})},
          {"Flat", &corner.vertexGroupsFlat, {}}}},
        {"tee",
         16,
         &t,
         {{"From0", &tee.vertexGroupsFrom0, EdgesOf(t, {0})},
          {"From90", &tee.vertexGroupsFrom90, EdgesOf(t, {1})},
          {"From180", &tee.vertexGroupsFrom180, EdgesOf(t, {2})},
          {"From0and90", &tee.vertexGroupsFrom0and90, EdgesOf(t, {0, 1})},
          {"From0and180", &tee.vertexGroupsFrom0and180, EdgesOf(t, {0, 2})},
          {"From90and180", &tee.vertexGroupsFrom90and180, EdgesOf(t, {1, 2})},
          {"From0and90and180", &tee.vertexGroupsFrom0and90and180, EdgesOf(t, {0, 1, 2})},
          {"Flat", &tee.vertexGroupsFlat, {}}}},
        {"cross",
         18,
         &x,
         {{"From0", &cross.vertexGroupsFrom0, EdgesOf(x, {0})},
          {"From90", &cross.vertexGroupsFrom90, EdgesOf(x, {1})},
          {"From180", &cross.vertexGroupsFrom180, EdgesOf(x, {2})},
          {"From270", &cross.vertexGroupsFrom270, EdgesOf(x, {3})},
          {"From0and90", &cross.vertexGroupsFrom0and90, EdgesOf(x, {0, 1})},
          {"From90and180", &cross.vertexGroupsFrom90and180, EdgesOf(x, {1, 2})},
          {"From180and270", &cross.vertexGroupsFrom180and270, EdgesOf(x, {2, 3})},
          {"From270and0", &cross.vertexGroupsFrom270and0, EdgesOf(x, {3, 0})},
          {"From0and180", &cross.vertexGroupsFrom0and180, EdgesOf(x, {0, 2})},
          {"From90and270", &cross.vertexGroupsFrom90and270, EdgesOf(x, {1, 3})},
          {"From0and90and180", &cross.vertexGroupsFrom0and90and180, EdgesOf(x, {0, 1, 2})},
          {"From90and180and270", &cross.vertexGroupsFrom90and180and270, EdgesOf(x, {1, 2, 3})},
          {"From180and270and0", &cross.vertexGroupsFrom180and270and0, EdgesOf(x, {2, 3, 0})},
          {"From270and0and90", &cross.vertexGroupsFrom270and0and90, EdgesOf(x, {3, 0, 1})},
          {"FillFromAll", &cross.vertexGroupsFillFromAll, EdgesOf(x, {0, 1, 2, 3})},
          {"Flat", &cross.vertexGroupsFlat, {}}}},
    };
}

TEST(SurfaceTables, EveryTableListsEveryVertexOnceAndStartsAtItsEntryEdges) {
    for (const Shape& shape : AllShapes()) {
        for (const Table& table : shape.tables) {
            const std::string where = shape.name + " " + table.name;
            std::vector<int> seen(static_cast<size_t>(shape.vertexCount), 0);
            for (const std::vector<int>& band : *table.groups)
                for (int v : band) {
                    ASSERT_GE(v, 0) << where;
                    ASSERT_LT(v, shape.vertexCount) << where;
                    ++seen[static_cast<size_t>(v)];
                }
            for (int v = 0; v < shape.vertexCount; ++v)
                EXPECT_EQ(seen[static_cast<size_t>(v)], 1) << where << ": vertex " << v;
            if (table.firstBand.empty())
                EXPECT_EQ(table.groups->size(), 1u) << where << ": a drain moves every vertex together";
            else
                EXPECT_EQ(AsSet(table.groups->front()), table.firstBand) << where;
        }
    }
}

// An edge's vertices lie on the mesh's outline on their own side, as far out as any vertex.
TEST(SurfaceTables, EachExitEdgeLiesOnItsSideOfTheMesh) {
    using namespace rivulet::game;
    const std::vector<std::pair<std::shared_ptr<rivulet::engine::Mesh>, const Shape*>> meshes = [] {
        static const std::vector<Shape> shapes = AllShapes();
        return std::vector<std::pair<std::shared_ptr<rivulet::engine::Mesh>, const Shape*>>{
            {ModelsWater::StraightSurface(), &shapes[0]}, {ModelsWater::StraightLongSurface(), &shapes[1]},
            {ModelsWater::CornerSurface(), &shapes[2]},   {ModelsWater::TeeSurface(), &shapes[3]},
            {ModelsWater::CrossSurface(), &shapes[4]},    {ModelsWater::CrossSurface(0.33f), &shapes[4]}};
    }();
    const glm::vec3 outward[] = {{0, 0, 1}, {1, 0, 0}, {0, 0, -1}, {-1, 0, 0}};
    for (const auto& [mesh, shape] : meshes) {
        ASSERT_EQ(mesh->VertexCount(), shape->vertexCount) << shape->name;
        for (int d = 0; d < 4; ++d) {
            const std::vector<int>& edge = (*shape->edges)[static_cast<size_t>(d)];
            if (edge.front() == -1) continue;
            float farthest = -1.0f;
            for (const glm::vec3& vertex : mesh->Vertices())
                farthest = std::max(farthest, glm::dot(vertex, outward[d]));
            for (int v : edge)
                EXPECT_NEAR(glm::dot(mesh->Vertices()[static_cast<size_t>(v)], outward[d]), farthest, 1e-5f)
                    << shape->name << " direction " << d << " vertex " << v;
            // The edge is the channel's whole width, centred on the side's middle.
            const glm::vec3 a = mesh->Vertices()[static_cast<size_t>(edge[0])];
            const glm::vec3 b = mesh->Vertices()[static_cast<size_t>(edge[1])];
            EXPECT_NEAR(glm::distance(a, b), 2.0f * PieceGeometry::kChannelHalf, 1e-5f) << shape->name;
            EXPECT_NEAR(glm::length(glm::cross((a + b) * 0.5f, outward[d])), 0.0f, 1e-5f) << shape->name;
        }
    }
}

// The branching surfaces choose by the set of entry directions; every choice must start at
// exactly the edges the water enters by (a single exit: its own edge).
TEST(SurfaceTables, BranchingSurfacesPickTheTableOfTheEntryExits) {
    rivulet::testing::WaterViewWorld world;
    using rivulet::game::ModuleConnector;
    std::vector<ModuleConnector*> exits;
    for (int d = 0; d < 4; ++d) {
        auto* exit = rivulet::engine::GameObject::Create("exit")->AddComponent<ModuleConnector>();
        exit->type = static_cast<rivulet::game::ModuleConnectorType>(d);
        exits.push_back(exit);
    }
    const rivulet::game::TeeWaterMeshAnim tee;
    const rivulet::game::CrossWaterMeshAnim cross;
    const auto check = [&](const auto& surface, int directions, const char* name) {
        for (unsigned mask = 1; mask < (1u << directions); ++mask) {
            std::vector<ModuleConnector*> entering;
            std::set<int> expected;
            for (int d = 0; d < directions; ++d)
                if (mask & (1u << d)) {
                    entering.push_back(exits[static_cast<size_t>(d)]);
                    for (int v : surface.vertexPerConnector[static_cast<size_t>(d)])
                        expected.insert(v);
                }
            EXPECT_EQ(AsSet(surface.GetAnimVertexArray(entering).front()), expected)
                << name << " mask " << mask;
        }
    };
    check(tee, 3, "tee");
    check(cross, 4, "cross");
}

} // namespace
