// Low-poly meshes share a vertex only between faces that agree on its place, normal and
// colour: the halves of a flat quad and the fan of a cap meet, the faces of a box keep their
// own corners, and every triangle still carries its own face's normal and colour.
#include "game/scenes/LowPoly.h"
#include "engine/render/Mesh.h"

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

} // namespace
