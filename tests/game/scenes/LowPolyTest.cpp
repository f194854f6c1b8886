// Low-poly meshes share a vertex only between faces that agree on its place, normal and
// colour: the halves of a flat quad and the fan of a cap meet, the faces of a box keep their
// own corners, and every triangle still carries its own face's normal and colour. Faces a
// camera that never turns cannot see can be left out, the mesh's bounds staying.
#include "game/scenes/LowPoly.h"
#include "engine/render/Mesh.h"

#include <algorithm>
#include <functional>
#include <glm/glm.hpp>
#include <gtest/gtest.h>

using namespace rivulet;
using namespace rivulet::game;

namespace {

constexpr glm::vec4 kRed{0.9f, 0.2f, 0.1f, 1.0f};
constexpr glm::vec4 kBlue{0.1f, 0.3f, 0.9f, 1.0f};

TEST(LowPoly, FacesShareOnlyTheVerticesTheyAgreeOn) {
    struct Case {
        const char* shape;
        std::function<void(LowPoly&)> build;
        size_t vertices;
        size_t triangles;
    };
    const glm::vec3 below{0.0f, -1.0f, 0.0f};
    const Case cases[] = {
        {"a flat quad",
         [&](LowPoly& m) {
             m.Quad({0, 0, 0}, {1, 0, 0}, {1, 0, 1}, {0, 0, 1}, kRed, below);
         },
         4, 2},
        {"a quad folded along its diagonal",
         [&](LowPoly& m) {
             m.Quad({0, 0, 0}, {1, 0, 0}, {1, 0.5f, 1}, {0, 0, 1}, kRed, below);
         },
         6, 2},
        {"two flat halves in two colours",
         [&](LowPoly& m) {
             m.Triangle({0, 0, 0}, {1, 0, 0}, {1, 0, 1}, kRed, below);
             m.Triangle({0, 0, 0}, {1, 0, 1}, {0, 0, 1}, kBlue, below);
         },
         6, 2},
        // Six faces of four corners each; no corner is shared between faces.
        {"a box",
         [&](LowPoly& m) {
             m.Box({0, 0, 0}, {1, 1, 1}, kRed, kBlue);
         },
         24, 12},
        // A cone's side faces lean each its own way; its base is one flat fan round its middle,
        // whose ring closes a rounding step away from where it began.
        {"a cone",
         [&](LowPoly& m) {
             m.Frustum({0, 0, 0}, 1.0f, 0.0f, 1.0f, 6, kRed);
         },
         6 * 3 + 1 + 7, 12},
    };
    for (const Case& c : cases) {
        LowPoly builder;
        c.build(builder);
        const std::shared_ptr<engine::Mesh> mesh = builder.Finish(c.shape);
        const std::vector<uint32_t> indices = mesh->AllIndices();
        EXPECT_EQ(mesh->VertexCount(), c.vertices) << c.shape;
        ASSERT_EQ(indices.size(), c.triangles * 3) << c.shape;
        for (size_t t = 0; t < indices.size(); t += 3) {
            const glm::vec3 a = mesh->Vertices()[indices[t]];
            const glm::vec3 b = mesh->Vertices()[indices[t + 1]];
            const glm::vec3 d = mesh->Vertices()[indices[t + 2]];
            const glm::vec3 face = glm::normalize(glm::cross(b - a, d - a));
            for (size_t corner = t; corner < t + 3; ++corner) {
                EXPECT_GT(glm::dot(mesh->Normals()[indices[corner]], face), 0.9999f)
                    << c.shape << ": triangle " << t / 3 << " keeps its face's normal";
                EXPECT_EQ(mesh->Colors()[indices[corner]], mesh->Colors()[indices[t]])
                    << c.shape << ": triangle " << t / 3 << " keeps one colour";
            }
        }
    }
}

// Seen from above and in front, as the game's camera sees the scenery: the top and the front
// stay, the faces seen edge-on stay, the bottom and the back go, and the box stays as large.
TEST(LowPoly, FacesTurnedFromTheViewerAreLeftOutAndTheBoundsStay) {
    const glm::vec3 along = glm::normalize(glm::vec3(0.0f, -0.8f, 0.6f));
    LowPoly builder;
    builder.Box({0, 0, 0}, {1, 2, 3}, kRed, kBlue);
    builder.DropFacesTurnedFrom(along);
    ASSERT_FALSE(builder.Empty());
    const std::shared_ptr<engine::Mesh> mesh = builder.Finish("box");
    const std::vector<uint32_t> indices = mesh->AllIndices();
    std::vector<glm::vec3> faces;
    for (size_t t = 0; t < indices.size(); t += 3)
        if (std::find(faces.begin(), faces.end(), mesh->Normals()[indices[t]]) == faces.end())
            faces.push_back(mesh->Normals()[indices[t]]);
    EXPECT_EQ(indices.size(), 4u * 2u * 3u);
    for (const glm::vec3 face : faces)
        EXPECT_LE(glm::dot(face, along), 0.01f) << face.x << "," << face.y << "," << face.z;
    EXPECT_EQ(faces.size(), 4u) << "top, front and the two sides";
    EXPECT_EQ(mesh->GetBounds().min, glm::vec3(0, 0, 0));
    EXPECT_EQ(mesh->GetBounds().max, glm::vec3(1, 2, 3));

    LowPoly underside;
    underside.Quad({0, 0, 0}, {1, 0, 0}, {1, 0, 1}, {0, 0, 1}, kRed, {0.0f, 1.0f, 0.0f});
    underside.DropFacesTurnedFrom(along);
    EXPECT_TRUE(underside.Empty()) << "a face seen only from below is gone";
}

} // namespace
