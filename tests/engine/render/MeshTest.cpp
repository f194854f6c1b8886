/*
 * Pins down the geometry rules of Mesh: merging parts, partial vertex writes, winding, index
 * checks and versions. Most tests start from one small upward-facing triangle, so expected
 * positions and normals can be worked out by hand. Versions tie the writing tests together: a
 * reader remembers the version it last saw and asks RunsSince for the vertex runs written after
 * it, or learns that it must take the whole mesh. RangeWrites is tested on its own as the store
 * for pending writes that may overlap.
 */
#include "engine/render/Mesh.h"
#include "engine/render/Primitives.h"

#include <glm/gtc/matrix_transform.hpp>
#include <gtest/gtest.h>
#include <map>

namespace rivulet::engine {
namespace {

// The corners run clockwise seen from above, which is the front side here: cross((0,0,1), (1,0,0))
// is (0,1,0), in agreement with the stored up normals.
std::shared_ptr<Mesh> Triangle(glm::vec4 color) {
    auto mesh = std::make_shared<Mesh>("triangle");
    mesh->SetVertices({{0, 0, 0}, {0, 0, 1}, {1, 0, 0}});
    mesh->SetNormals({{0, 1, 0}, {0, 1, 0}, {0, 1, 0}});
    mesh->SetColors({color, color, color});
    mesh->SetIndices({0, 1, 2});
    return mesh;
}

TEST(Mesh, CombineAppliesMatricesAndOffsetsIndices) {
    auto first = Triangle({1, 0, 0, 1});
    auto second = Triangle({0, 0, 1, 1});
    const glm::mat4 moved = glm::translate(glm::mat4(1.0f), {10, 0, 0});
    // A half turn about z turns the up normals down: they must follow the matrix.
    const glm::mat4 flipped = glm::rotate(glm::mat4(1.0f), glm::radians(180.0f), {0, 0, 1});

    Mesh merged;
    // Parts are appended in order, so the second triangle's indices 0, 1, 2 become 3, 4, 5. Corner
    // 2 of the first moves from x = 1 to x = 11, which also sets the merged bounds, since the
    // flipped copy reaches only to x = -1.
    merged.CombineMeshes({{first, 0, moved}, {second, 0, flipped}});

    ASSERT_EQ(merged.VertexCount(), 6);
    ASSERT_EQ(merged.SubMeshCount(), 1);
    EXPECT_EQ(merged.Indices(0), (std::vector<uint32_t>{0, 1, 2, 3, 4, 5}));
    EXPECT_EQ(merged.Vertices()[2], glm::vec3(11, 0, 0));
    EXPECT_NEAR(merged.Normals()[0].y, 1.0f, 1e-5f);
    EXPECT_NEAR(merged.Normals()[3].y, -1.0f, 1e-5f);
    EXPECT_EQ(merged.Colors()[4], glm::vec4(0, 0, 1, 1));
    EXPECT_FLOAT_EQ(merged.GetBounds().max.x, 11.0f);
}

TEST(Mesh, CombineKeepsTheFrontOfAMirroredPart) {
    // Winding seen from above (+y): the sign of the triangle's turn about y.
    const auto windingFromAbove = [](const Mesh& mesh, int first) {
        const auto& v = mesh.Vertices();
        const auto& i = mesh.Indices(0);
        const glm::vec3 a = v[i[first]], b = v[i[first + 1]], c = v[i[first + 2]];
        return glm::cross(b - a, c - a).y;
    };
    auto part = Triangle({1, 1, 1, 1});
    // Negating x sends the corner (1,0,0) to (-1,0,0), which turns the cross product's y from 1 to
    // -1 if the index order is kept. The merge has to reverse the winding of a part whose matrix
    // mirrors, or its front would face down and disagree with its normal.
    const glm::mat4 mirrored = glm::scale(glm::mat4(1.0f), {-1, 1, 1});
    Mesh merged;
    merged.CombineMeshes({{part}, {part, 0, mirrored}});
    // The product is positive when both triangles turn the same way, whichever order their corners
    // start in.
    EXPECT_GT(windingFromAbove(merged, 0) * windingFromAbove(merged, 3), 0.0f)
        << "both copies face up the same way";
    EXPECT_NEAR(merged.Normals()[3].y, 1.0f, 1e-5f);
}

TEST(Mesh, WritingARunChangesOnlyItAndGrowsTheBounds) {
    auto mesh = Triangle({1, 1, 1, 1});
    const uint64_t version = mesh->Version();
    const std::vector<glm::vec3> moved{{0, 0, 5}, {3, 2, 0}, {9, 9, 9}};
    const std::vector<glm::vec3> turned{{0, -1, 0}};
    // The two spans may differ in length and each is applied for as far as it goes: positions land
    // on vertices 1 and 2, while the single normal changes vertex 1 and leaves vertex 2 as it was.
    mesh->WriteVertices(1, moved, turned); // the third position falls past the end
    EXPECT_EQ(mesh->Vertices(), (std::vector<glm::vec3>{{0, 0, 0}, {0, 0, 5}, {3, 2, 0}}));
    EXPECT_EQ(mesh->Normals(), (std::vector<glm::vec3>{{0, 1, 0}, {0, -1, 0}, {0, 1, 0}}));
    EXPECT_GT(mesh->Version(), version);
    EXPECT_EQ(mesh->GetBounds().max, glm::vec3(3, 2, 5));

    const auto runs = mesh->RunsSince(version);
    ASSERT_TRUE(runs && runs->size() == 1);
    const VertexRun& run = runs->front();
    EXPECT_EQ(run.first, 1u);
    EXPECT_EQ(run.count, 2u) << "only what was written";
    // The run's boxes cover just the written vertices. Before the write these were (0,0,1) and
    // (1,0,0), giving a maximum of (1,0,1); afterwards they are (0,0,5) and (3,2,0), giving
    // (3,2,5).
    EXPECT_EQ(run.before.min, glm::vec3(0, 0, 0));
    EXPECT_EQ(run.before.max, glm::vec3(1, 0, 1));
    EXPECT_EQ(run.after.max, glm::vec3(3, 2, 5));
}

TEST(Mesh, RunsSinceTellsAReaderWhatItMissedOrThatItMustTakeTheWhole) {
    auto mesh = Triangle({1, 1, 1, 1});
    const std::vector<glm::vec3> one{{0, 1, 0}};
    const uint64_t start = mesh->Version();
    // An empty list and no list mean different things: empty says the reader is up to date, no
    // list says the changes cannot be told as runs.
    ASSERT_TRUE(mesh->RunsSince(start));
    EXPECT_TRUE(mesh->RunsSince(start)->empty()) << "nothing changed";

    mesh->WriteVertices(0, one, {});
    const uint64_t afterFirst = mesh->Version();
    mesh->WriteVertices(2, one, {});
    // Runs are counted from the version the reader names, so one that already saw the first write
    // gets the second alone, starting at vertex 2.
    ASSERT_EQ(mesh->RunsSince(start)->size(), 2u);
    ASSERT_EQ(mesh->RunsSince(afterFirst)->size(), 1u);
    EXPECT_EQ(mesh->RunsSince(afterFirst)->front().first, 2u);

    mesh->SetColors({{1, 0, 0, 1}, {1, 0, 0, 1}, {1, 0, 0, 1}});
    EXPECT_FALSE(mesh->RunsSince(afterFirst)) << "a change that is not a run";
    const uint64_t recoloured = mesh->Version();
    // The <= makes MaxRuns + 1 writes, one more than is kept. A reader at recoloured has missed
    // the oldest, while one a single version later needs exactly the MaxRuns still held.
    for (size_t i = 0; i <= Mesh::MaxRuns; ++i)
        mesh->WriteVertices(1, one, {});
    EXPECT_FALSE(mesh->RunsSince(recoloured)) << "further behind than the runs kept";
    EXPECT_EQ(mesh->RunsSince(recoloured + 1)->size(), Mesh::MaxRuns);
}

// Writes waiting for their reader: the latest value of each index survives, whatever the
// earlier runs it lands across, and nothing is kept twice.
TEST(RangeWrites, EachIndexKeepsItsLatestWriteAndRunsNeverOverlap) {
    struct Case {
        const char* what;
        std::vector<std::pair<size_t, std::vector<int>>> writes;
        std::map<size_t, std::vector<int>> kept;
    };
    // In the case that cuts both, values 1 fill 0 to 2 and values 2 fill 3 to 5. Writing 3 at
    // indices 2 and 3 trims the first run to 0 to 1 and moves the start of the second to 4.
    const std::vector<Case> cases{
        {"the same run again replaces it", {{2, {1, 1}}, {2, {2, 2}}}, {{2, {2, 2}}}},
        {"one inside another splits it",
         {{0, {1, 1, 1, 1, 1}}, {2, {2}}},
         {{0, {1, 1}}, {2, {2}}, {3, {1, 1}}}},
        {"one across two cuts both",
         {{0, {1, 1, 1}}, {3, {2, 2, 2}}, {2, {3, 3}}},
         {{0, {1, 1}}, {2, {3, 3}}, {4, {2, 2}}}},
        {"one over several drops them", {{1, {1}}, {3, {2}}, {0, {3, 3, 3, 3, 3}}}, {{0, {3, 3, 3, 3, 3}}}},
        {"apart they stay apart", {{0, {1}}, {5, {2}}}, {{0, {1}}, {5, {2}}}},
    };
    for (const Case& c : cases) {
        RangeWrites<int> writes;
        for (const auto& [first, values] : c.writes)
            writes.Write(first, values);
        EXPECT_EQ(writes.Runs(), c.kept) << c.what;
    }
}

TEST(Mesh, CombineKeepsPartsAsSubMeshesWhenAsked) {
    auto part = Triangle({1, 1, 1, 1});
    Mesh merged;
    merged.CombineMeshes({{part}, {part}}, /*mergeSubMeshes=*/false);
    ASSERT_EQ(merged.SubMeshCount(), 2);
    // Separate sub-meshes still share one vertex list, so the second part's indices are offset by
    // the first part's three vertices.
    EXPECT_EQ(merged.Indices(1), (std::vector<uint32_t>{3, 4, 5}));
}

TEST(Mesh, CombineFillsAttributesSomePartsLack) {
    auto coloured = Triangle({1, 0, 0, 1});
    auto bare = std::make_shared<Mesh>();
    bare->SetVertices({{0, 0, 0}, {0, 1, 0}, {1, 0, 0}});
    bare->SetIndices({0, 1, 2});

    Mesh merged;
    // The part without colours comes first, so its filler must occupy slots 0 to 2 for the red to
    // land on slot 3. The null part is skipped and adds no vertices.
    merged.CombineMeshes({{bare}, {coloured}, {nullptr}});
    ASSERT_EQ(merged.VertexCount(), 6);
    ASSERT_EQ(merged.Colors().size(), 6u);
    ASSERT_EQ(merged.Normals().size(), 6u);
    EXPECT_EQ(merged.Colors()[0], glm::vec4(1.0f)) << "a part without colours merges as white";
    EXPECT_EQ(merged.Colors()[3], glm::vec4(1, 0, 0, 1));
    EXPECT_TRUE(merged.UVs().empty()) << "no part has texture coordinates: none are made up";
}

TEST(Mesh, RecalculatedNormalsFaceTheClockwiseSide) {
    // Clockwise seen from above, so the face points up.
    Mesh quad;
    // Corners 0 and 2 belong to both triangles. The quad is flat, so their recalculated normals
    // point up whichever triangle contributes.
    quad.SetVertices({{0, 0, 0}, {0, 0, 1}, {1, 0, 1}, {1, 0, 0}});
    quad.SetIndices({0, 1, 2, 0, 2, 3});
    quad.RecalculateNormals();
    for (const glm::vec3& normal : quad.Normals())
        EXPECT_NEAR(normal.y, 1.0f, 1e-5f);
}

TEST(Mesh, PrimitivesFaceOutwards) {
    // Every face normal of a closed convex shape points away from its centre.
    for (const auto& mesh : {Primitives::Box({1, 2, 3}), Primitives::Prism(6, 1.0f, 1.0f)}) {
        const glm::vec3 center = mesh->GetBounds().Center();
        const auto& v = mesh->Vertices();
        const auto& indices = mesh->Indices(0);
        for (size_t t = 0; t < indices.size(); t += 3) {
            const glm::vec3 a = v[indices[t]], b = v[indices[t + 1]], c = v[indices[t + 2]];
            // Left unnormalised, because only the sign of the dot products below matters.
            const glm::vec3 face = glm::cross(b - a, c - a);
            EXPECT_GT(glm::dot(face, (a + b + c) / 3.0f - center), 0.0f)
                << mesh->Name() << " triangle " << t / 3;
            // The stored normal must agree with the winding too; otherwise a face could be visible
            // yet lit from the wrong side.
            EXPECT_GT(glm::dot(face, mesh->Normals()[indices[t]]), 0.0f);
        }
    }
}

TEST(Mesh, IndicesPastTheVerticesMakeTheSubMeshInvalid) {
    Mesh mesh;
    mesh.SetVertices({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}});
    mesh.SetIndices({0, 1, 2, 0, 1}); // the incomplete triangle is dropped
    EXPECT_EQ(mesh.Indices(0).size(), 3u);
    EXPECT_TRUE(mesh.IsValid(0));
    // Index 7 is past the three vertices. The sub-mesh is still created, and IsValid is what tells
    // a caller that it cannot be drawn.
    mesh.SetIndices({0, 1, 7}, 1);
    EXPECT_FALSE(mesh.IsValid(1));
    // Asking for a sub-mesh that does not exist gives an empty list, not a failure.
    EXPECT_TRUE(mesh.Indices(5).empty());
}

TEST(Mesh, EveryChangeMovesTheVersionOnAndClonesAreIndependent) {
    auto mesh = Triangle({1, 1, 1, 1});
    const uint64_t before = mesh->Version();
    mesh->SetColors({{0, 0, 0, 0}, {0, 0, 0, 0}, {0, 0, 0, 0}});
    EXPECT_GT(mesh->Version(), before);

    auto copy = mesh->Clone();
    // A clone has its own identity, so anything keyed by Id will not mistake it for the source.
    EXPECT_NE(copy->Id(), mesh->Id());
    copy->SetVertices({{5, 5, 5}, {5, 5, 6}, {6, 5, 5}});
    EXPECT_EQ(mesh->Vertices()[0], glm::vec3(0, 0, 0));
}

} // namespace
} // namespace rivulet::engine
