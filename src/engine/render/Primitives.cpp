/*
 * Builds simple meshes from corner points. Box, Prism and Quad pass their faces to a Builder,
 * which gives each face its own vertices and a flat normal, and Finish turns the gathered arrays
 * into a Mesh. Grid fills its arrays itself because its cells share vertices. Corner order decides
 * both the winding and the Builder's normals, so swapping two corners turns a face inside out.
 */
#include "engine/render/Primitives.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/constants.hpp>

namespace rivulet::engine::Primitives {
namespace {

struct Builder {
    std::vector<glm::vec3> vertices;
    std::vector<glm::vec3> normals;
    std::vector<glm::vec2> uvs;
    std::vector<uint32_t> indices;

    // a, b, c, d clockwise seen from the front.
    void AddQuad(glm::vec3 a, glm::vec3 b, glm::vec3 c, glm::vec3 d) {
        const auto base = static_cast<uint32_t>(vertices.size());
        // The corners a, b and c must not lie on one line, or a zero vector is normalised. For
        // Quad's corners the product points along -z, the side it faces.
        const glm::vec3 normal = glm::normalize(glm::cross(b - a, c - a));
        vertices.insert(vertices.end(), {a, b, c, d});
        normals.insert(normals.end(), 4, normal);
        uvs.insert(uvs.end(), {{0, 1}, {0, 0}, {1, 0}, {1, 1}});
        indices.insert(indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
    }

    void AddTriangle(glm::vec3 a, glm::vec3 b, glm::vec3 c) {
        const auto base = static_cast<uint32_t>(vertices.size());
        const glm::vec3 normal = glm::normalize(glm::cross(b - a, c - a));
        vertices.insert(vertices.end(), {a, b, c});
        normals.insert(normals.end(), 3, normal);
        uvs.insert(uvs.end(), {{0.5f, 0.5f}, {0, 0}, {1, 0}});
        indices.insert(indices.end(), {base, base + 1, base + 2});
    }

    std::shared_ptr<Mesh> Finish(const char* name, glm::vec4 color) {
        auto mesh = std::make_shared<Mesh>(name);
        // Taken before the moves below, which leave the builder's arrays unusable for counting; a
        // builder serves for one mesh.
        const size_t count = vertices.size();
        mesh->SetVertices(std::move(vertices));
        mesh->SetNormals(std::move(normals));
        mesh->SetUVs(std::move(uvs));
        mesh->SetColors(std::vector<glm::vec4>(count, color));
        mesh->SetIndices(std::move(indices));
        return mesh;
    }
};

} // namespace

std::shared_ptr<Mesh> Box(glm::vec3 size, glm::vec4 color) {
    const glm::vec3 h = size * 0.5f;
    Builder builder;
    const glm::vec3 normals[] = {{1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}, {0, 0, 1}, {0, 0, -1}};
    for (const glm::vec3 n : normals) {
        // With v in the face and u = n x v, the corners -u-v, -u+v, u+v, u-v run clockwise
        // seen from outside.
        const glm::vec3 v = std::abs(n.y) > 0.5f ? glm::vec3(0, 0, 1) : glm::vec3(0, 1, 0);
        // v switches to z on the top and bottom faces because y would be parallel to n there and
        // the product zero. For the top, n = (0, 1, 0) and v = (0, 0, 1) give u = (1, 0, 0), so du
        // is half the width along x and dv half the depth along z.
        const glm::vec3 u = glm::cross(n, v);
        const glm::vec3 c = n * h;
        const glm::vec3 du = u * h;
        const glm::vec3 dv = v * h;
        builder.AddQuad(c - du - dv, c - du + dv, c + du + dv, c + du - dv);
    }
    return builder.Finish("Box", color);
}

// Fewer than 3 sides are raised to 3. `radius` reaches the corners, not the middle of the sides.
// Each side adds a wall of 4 vertices and two cap triangles of 3, so 6 sides make 60 vertices.
std::shared_ptr<Mesh> Prism(int sides, float radius, float height, glm::vec4 color) {
    sides = std::max(sides, 3);
    Builder builder;
    auto corner = [&](int i, float y) {
        const float angle = glm::two_pi<float>() * static_cast<float>(i) / static_cast<float>(sides);
        return glm::vec3(std::cos(angle) * radius, y, std::sin(angle) * radius);
    };
    const glm::vec3 top(0, height, 0);
    const glm::vec3 bottom(0, 0, 0);
    for (int i = 0; i < sides; ++i) {
        // For the last side, i + 1 equals `sides`, a full turn, which lands back on corner 0 but
        // for rounding and closes the ring.
        builder.AddQuad(corner(i, 0), corner(i, height), corner(i + 1, height), corner(i + 1, 0));
        // Caps: decreasing angle is clockwise seen from above, increasing from below.
        builder.AddTriangle(top, corner(i + 1, height), corner(i, height));
        builder.AddTriangle(bottom, corner(i, 0), corner(i + 1, 0));
    }
    return builder.Finish("Prism", color);
}

std::shared_ptr<Mesh> Grid(glm::vec2 size, int cells, glm::vec4 color) {
    cells = std::max(cells, 1);
    std::vector<glm::vec3> vertices;
    std::vector<glm::vec2> uvs;
    std::vector<uint32_t> indices;
    // One more vertex than cells in each row, so the vertex at (x, z) has index z * row + x.
    const auto row = static_cast<uint32_t>(cells + 1);
    for (int z = 0; z <= cells; ++z) {
        for (int x = 0; x <= cells; ++x) {
            const glm::vec2 uv(static_cast<float>(x) / cells, static_cast<float>(z) / cells);
            vertices.emplace_back((uv.x - 0.5f) * size.x, 0.0f, (uv.y - 0.5f) * size.y);
            uvs.push_back(uv);
        }
    }
    for (uint32_t z = 0; z < static_cast<uint32_t>(cells); ++z) {
        for (uint32_t x = 0; x < static_cast<uint32_t>(cells); ++x) {
            // With 2 cells per side, row is 3, and the cell at x = 1, z = 1 starts at 4 and uses
            // vertices 4, 7, 8 and 5.
            const uint32_t a = z * row + x;
            // a, a + row, a + row + 1 is clockwise seen from above (+z is away).
            indices.insert(indices.end(), {a, a + row, a + row + 1, a, a + row + 1, a + 1});
        }
    }
    auto mesh = std::make_shared<Mesh>("Grid");
    const size_t count = vertices.size();
    mesh->SetVertices(std::move(vertices));
    // These normals fit the flat grid only; code that bends the vertices has to supply new ones
    // for the lighting to follow.
    mesh->SetNormals(std::vector<glm::vec3>(count, glm::vec3(0, 1, 0)));
    mesh->SetUVs(std::move(uvs));
    mesh->SetColors(std::vector<glm::vec4>(count, color));
    mesh->SetIndices(std::move(indices));
    return mesh;
}

std::shared_ptr<Mesh> Quad(glm::vec2 size, glm::vec4 color) {
    const glm::vec2 h = size * 0.5f;
    Builder builder;
    builder.AddQuad({-h.x, -h.y, 0}, {-h.x, h.y, 0}, {h.x, h.y, 0}, {h.x, -h.y, 0});
    return builder.Finish("Quad", color);
}

} // namespace rivulet::engine::Primitives
