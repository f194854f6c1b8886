/*
 * Builds flat-shaded meshes out of simple solids. Every solid ends up in AddTriangle, which
 * applies transform_, drops slivers and turns the face towards the side its caller names, so
 * callers need not care about winding. The triangles gather as loose corners in three lists of
 * equal length, positions_, normals_ and colors_. Build merges equal corners into an indexed mesh
 * and leaves the lists untouched, so more shapes can be added and Build called again. The
 * transform is applied as a shape is added; changing it later does not move earlier shapes.
 */
#include "game/scenes/ModelBuilder.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <functional>
#include <glm/gtc/constants.hpp>
#include <unordered_map>

namespace rivulet::game {
namespace {

// One corner of a face as the mesh stores it; equal when every attribute is bit for bit equal.
struct Corner {
    glm::vec3 position;
    glm::vec3 normal;
    glm::vec4 color;
    // Bitwise comparison tells 0.0 from -0.0, so corners that differ only in that stay separate
    // vertices.
    bool operator==(const Corner& other) const { return std::memcmp(this, &other, sizeof(Corner)) == 0; }
};
static_assert(sizeof(Corner) == 10 * sizeof(float), "no padding: corners compare by their bytes");

// Hashes the same ten words that operator== compares, so equal corners get equal hashes. A new
// field in Corner means a new word count here and in the assertion above.
struct CornerHash {
    size_t operator()(const Corner& corner) const {
        std::array<uint32_t, 10> words;
        std::memcpy(words.data(), &corner, sizeof(Corner));
        size_t hash = 0;
        // The multiplication makes the order of the words count, so swapping x and y gives a
        // different hash.
        for (const uint32_t word : words)
            hash = hash * 1000003u ^ std::hash<uint32_t>()(word);
        return hash;
    }
};

// Any vector at right angles to `axis`.
glm::vec3 Perpendicular(glm::vec3 axis) {
    // `axis` must have unit length. Within about 26 degrees of the upright (cosine 0.9) the helper
    // changes to x, because the cross product of nearly parallel vectors shrinks towards zero and
    // could not be normalized.
    const glm::vec3 helper = std::abs(axis.y) < 0.9f ? glm::vec3(0, 1, 0) : glm::vec3(1, 0, 0);
    return glm::normalize(glm::cross(axis, helper));
}

// Twice the signed area: positive when the outline runs from +x towards +z.
float SignedArea(const ModelBuilder::Outline& outline) {
    // The unit square (0,0), (1,0), (1,1), (0,1) adds 0 + 1 + 1 + 0 = 2, twice its area; walked
    // the other way it gives -2.
    float area = 0.0f;
    for (size_t i = 0; i < outline.size(); ++i) {
        const glm::vec2 a = outline[i];
        const glm::vec2 b = outline[(i + 1) % outline.size()];
        area += a.x * b.y - b.x * a.y;
    }
    return area;
}

} // namespace

glm::vec3 ModelBuilder::Place(glm::vec3 point) const {
    return glm::vec3(transform_ * glm::vec4(point, 1.0f));
}

// The w of 0 leaves out the translation. The result is not normalized, which is enough for
// AddTriangle, as it looks only at the sign of a dot product.
glm::vec3 ModelBuilder::PlaceDirection(glm::vec3 direction) const {
    return glm::vec3(transform_ * glm::vec4(direction, 0.0f));
}

void ModelBuilder::AddTriangle(glm::vec3 a, glm::vec3 b, glm::vec3 c, glm::vec3 facing, glm::vec4 color) {
    a = Place(a);
    b = Place(b);
    c = Place(c);
    glm::vec3 normal = glm::cross(b - a, c - a);
    // Twice the triangle's area after the transform. The check below also keeps the division from
    // dividing by zero.
    const float length = glm::length(normal);
    if (length < 1e-9f) return; // a sliver adds nothing but shading noise
    normal /= length;
    // For a = (0,0,0), b = (1,0,0), c = (0,0,1) the cross product is (0,-1,0); with `facing`
    // upward the dot product is -1, so b and c change places and the normal becomes (0,1,0). As
    // both vectors are already transformed, this also rights the winding under a mirroring
    // transform.
    if (glm::dot(normal, PlaceDirection(facing)) < 0.0f) {
        std::swap(b, c);
        normal = -normal;
    }
    positions_.insert(positions_.end(), {a, b, c});
    normals_.insert(normals_.end(), 3, normal);
    colors_.insert(colors_.end(), 3, color);
}

// The corners must go round the edge, as the quad is split along a-c. Each half gets its own
// normal, so a quad that is not flat shows a crease there.
void ModelBuilder::AddQuad(glm::vec3 a, glm::vec3 b, glm::vec3 c, glm::vec3 d, glm::vec3 facing,
                           glm::vec4 color) {
    AddTriangle(a, b, c, facing, color);
    AddTriangle(a, c, d, facing, color);
}

void ModelBuilder::AddBox(glm::vec3 min, glm::vec3 max, glm::vec4 top, glm::vec4 sides, bool withBottom) {
    const Outline outline{{min.x, min.z}, {max.x, min.z}, {max.x, max.z}, {min.x, max.z}};
    AddExtrusion(outline, min.y, max.y, top, sides, withBottom);
}

void ModelBuilder::AddBeveledBox(glm::vec3 min, glm::vec3 max, float bevel, glm::vec4 top, glm::vec4 sides) {
    // The limits keep a top face and upright sides however large `bevel` is. A box 1 wide, 1 deep
    // and 0.2 high with bevel 0.5 gets min(0.5, 0.45, 0.45, 0.18) = 0.18: the top is 0.64 wide and
    // the sides are 0.02 high.
    const float cut =
        std::min({bevel, (max.x - min.x) * 0.45f, (max.z - min.z) * 0.45f, (max.y - min.y) * 0.9f});
    const float shoulder = max.y - cut;
    AddBox(min, {max.x, shoulder, max.z}, top, sides);
    // The slanted band between the upright sides and the smaller top.
    const glm::vec3 lower[] = {{min.x, shoulder, min.z},
                               {max.x, shoulder, min.z},
                               {max.x, shoulder, max.z},
                               {min.x, shoulder, max.z}};
    const glm::vec3 upper[] = {{min.x + cut, max.y, min.z + cut},
                               {max.x - cut, max.y, min.z + cut},
                               {max.x - cut, max.y, max.z - cut},
                               {min.x + cut, max.y, max.z - cut}};
    const glm::vec3 centre = (min + max) * 0.5f;
    const glm::vec4 slant = glm::mix(sides, top, 0.6f);
    for (int i = 0; i < 4; ++i) {
        const int j = (i + 1) % 4;
        const glm::vec3 middle = (lower[i] + lower[j] + upper[i] + upper[j]) * 0.25f;
        // Facing is measured from a point on the box's middle axis, one unit below the shoulder,
        // so it points both outward and up, like the slanted band itself.
        AddQuad(lower[i], lower[j], upper[j], upper[i],
                middle - glm::vec3(centre.x, shoulder - 1.0f, centre.z), slant);
    }
    AddQuad(upper[0], upper[1], upper[2], upper[3], {0, 1, 0}, top);
}

void ModelBuilder::AddExtrusion(const Outline& outline, float y0, float y1, glm::vec4 top, glm::vec4 sides,
                                bool withBottom) {
    // The outline may run either way round, and its last point joins the first by itself. Fewer
    // than three points enclose nothing and add no faces.
    if (outline.size() < 3) return;
    const bool counterClockwise = SignedArea(outline) > 0.0f; // +x towards +z
    for (size_t i = 0; i < outline.size(); ++i) {
        const glm::vec2 a = outline[i];
        const glm::vec2 b = outline[(i + 1) % outline.size()];
        // In the unit square from (0,0) towards +x the first edge is (1,0), which makes `out`
        // (0,-1), away from the square.
        const glm::vec2 edge = b - a;
        // The outward side of an edge is to its right when the outline turns from +x to +z.
        const glm::vec2 out = counterClockwise ? glm::vec2(edge.y, -edge.x) : glm::vec2(-edge.y, edge.x);
        AddQuad({a.x, y0, a.y}, {b.x, y0, b.y}, {b.x, y1, b.y}, {a.x, y1, a.y}, {out.x, 0.0f, out.y}, sides);
    }
    // The caps are fans from point 0, so four points give (0,1,2) and (0,2,3). This needs an
    // outline whose whole inside can be seen from its first point, as in any convex one.
    for (size_t i = 1; i + 1 < outline.size(); ++i) {
        const glm::vec2 a = outline[0];
        const glm::vec2 b = outline[i];
        const glm::vec2 c = outline[i + 1];
        AddTriangle({a.x, y1, a.y}, {b.x, y1, b.y}, {c.x, y1, c.y}, {0, 1, 0}, top);
        if (withBottom) AddTriangle({a.x, y0, a.y}, {b.x, y0, b.y}, {c.x, y0, c.y}, {0, -1, 0}, sides);
    }
}

void ModelBuilder::AddBar(glm::vec3 from, glm::vec3 to, float radius, int sides, glm::vec4 color) {
    // The two ends must differ, as a zero vector has no direction to normalize.
    const glm::vec3 axis = glm::normalize(to - from);
    const glm::vec3 u = Perpendicular(axis);
    const glm::vec3 v = glm::cross(axis, u);
    auto ring = [&](glm::vec3 centre, int i) {
        const float angle = glm::two_pi<float>() * static_cast<float>(i) / static_cast<float>(sides);
        return centre + (u * std::cos(angle) + v * std::sin(angle)) * radius;
    };
    for (int i = 0; i < sides; ++i) {
        const glm::vec3 a = ring(from, i);
        const glm::vec3 b = ring(from, i + 1);
        const glm::vec3 c = ring(to, i + 1);
        const glm::vec3 d = ring(to, i);
        // The middle of the side's edge seen from the end's centre points straight out from the
        // axis.
        AddQuad(a, b, c, d, (a + b) * 0.5f - from, color);
        AddTriangle(from, a, b, -axis, color);
        AddTriangle(to, d, c, axis, color);
    }
}

void ModelBuilder::AddCone(glm::vec3 base, float radius, float topRadius, float height, int sides,
                           glm::vec4 color) {
    const glm::vec3 apex = base + glm::vec3(0.0f, height, 0.0f);
    auto corner = [&](glm::vec3 centre, float r, int i) {
        const float angle = glm::two_pi<float>() * static_cast<float>(i) / static_cast<float>(sides);
        return centre + glm::vec3(std::cos(angle) * r, 0.0f, std::sin(angle) * r);
    };
    for (int i = 0; i < sides; ++i) {
        const glm::vec3 a = corner(base, radius, i);
        const glm::vec3 b = corner(base, radius, i + 1);
        // Points outward and slightly up, which matches the walls of a shape that narrows upward.
        // No face closes the underside.
        const glm::vec3 outward = (a + b) * 0.5f - base + glm::vec3(0.0f, radius * 0.3f, 0.0f);
        // With no top radius the wall's two upper corners would coincide, so one triangle to the
        // apex replaces the quad and the cap is left out.
        if (topRadius <= 0.0f) {
            AddTriangle(a, b, apex, outward, color);
        } else {
            AddQuad(a, b, corner(apex, topRadius, i + 1), corner(apex, topRadius, i), outward, color);
            AddTriangle(apex, corner(apex, topRadius, i), corner(apex, topRadius, i + 1), {0, 1, 0}, color);
        }
    }
}

std::shared_ptr<engine::Mesh> ModelBuilder::Build(std::string name) const {
    // Corners that agree in place, facing and colour are one vertex: a quad's two triangles
    // share their diagonal, and a flat face stays flat since nothing else is shared.
    std::vector<glm::vec3> positions;
    std::vector<glm::vec3> normals;
    std::vector<glm::vec4> colors;
    std::vector<uint32_t> indices;
    // One index per loose corner: a flat quad whose halves agree in normal has six corners and
    // ends with six indices but four vertices.
    indices.reserve(positions_.size());
    std::unordered_map<Corner, uint32_t, CornerHash> seen;
    for (size_t i = 0; i < positions_.size(); ++i) {
        const Corner corner{positions_[i], normals_[i], colors_[i]};
        // Offers the next free vertex number. For a corner already seen the offer is ignored and
        // `found` holds the earlier number.
        const auto [found, added] = seen.try_emplace(corner, static_cast<uint32_t>(positions.size()));
        if (added) {
            positions.push_back(corner.position);
            normals.push_back(corner.normal);
            colors.push_back(corner.color);
        }
        indices.push_back(found->second);
    }
    auto mesh = std::make_shared<engine::Mesh>(std::move(name));
    mesh->SetVertices(std::move(positions));
    mesh->SetNormals(std::move(normals));
    mesh->SetColors(std::move(colors));
    mesh->SetIndices(std::move(indices));
    return mesh;
}

// Both ends are included: 0 to 90 degrees in 4 steps gives five points, at 0, 22.5, 45, 67.5 and
// 90. `steps` must be at least 1, since it is a divisor. A `toDegrees` below `fromDegrees` walks
// the arc backwards.
ModelBuilder::Outline ArcPoints(glm::vec2 centre, float radius, float fromDegrees, float toDegrees,
                                int steps) {
    ModelBuilder::Outline points;
    for (int i = 0; i <= steps; ++i) {
        const float degrees =
            fromDegrees + (toDegrees - fromDegrees) * static_cast<float>(i) / static_cast<float>(steps);
        const float angle = glm::radians(degrees);
        points.emplace_back(centre.x + std::cos(angle) * radius, centre.y + std::sin(angle) * radius);
    }
    return points;
}

} // namespace rivulet::game
