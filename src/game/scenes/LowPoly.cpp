/*
 * Collects flat-shaded, coloured triangles and turns them into a mesh. The shapes all come down to
 * Triangle, which turns each face outward and gives it three vertices of its own, with one index
 * list per submesh. DropFacesTurnedFrom can then thin out the faces, and must run before Finish.
 * Finish merges equal vertices, moves the data into the mesh and leaves the builder empty for
 * another shape.
 */
#include "game/scenes/LowPoly.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <glm/gtc/constants.hpp>
#include <unordered_map>

namespace rivulet::game {
namespace {

// Faces meet in a vertex where they give it the same place and colour and all but the same
// normal: the halves of a flat quad differ in the last bits of theirs, far below what the
// normal keeps on its way to the screen.
constexpr float kNormalGrid = 8192.0f;

// Position and colour must match exactly, while the normal is compared in steps of 1/8192. A
// component of 0.70710678 becomes 5792.62 and rounds to 5793, and a change in its last bits gives
// the same number.
struct AlikeKey {
    glm::vec3 position;
    glm::ivec3 normal;
    glm::vec4 color;
    AlikeKey(glm::vec3 at, glm::vec3 facing, glm::vec4 colour)
        // Adding zero makes a negative zero positive, so the two zeros hash alike.
        : position(at + 0.0f), normal(glm::round(facing * kNormalGrid)), color(colour + 0.0f) {}
    bool operator==(const AlikeKey&) const = default;
};
// Three floats, three ints and four floats make ten words. Padding would bring undefined bytes
// into the hash, and equal keys could then hash differently.
static_assert(sizeof(AlikeKey) == 10 * sizeof(float), "hashed as plain words");

// FNV-1a, taken a word at a time instead of a byte. Hashing raw bits agrees with the comparison
// because the constructor has already removed negative zeros.
struct AlikeHash {
    size_t operator()(const AlikeKey& key) const {
        std::array<uint32_t, sizeof(AlikeKey) / sizeof(uint32_t)> words{};
        std::memcpy(words.data(), &key, sizeof(AlikeKey));
        uint64_t hash = 14695981039346656037ull;
        for (const uint32_t word : words)
            hash = (hash ^ word) * 1099511628211ull;
        return static_cast<size_t>(hash);
    }
};

} // namespace

// The point `outside` is the one the face must turn away from, usually inside the shape. For
// (0,0,0), (1,0,0), (0,0,1) the cross product points down; with the point at (0,-1,0) the dot
// product is -1, so the face is flipped to point up.
void LowPoly::Triangle(glm::vec3 a, glm::vec3 b, glm::vec3 c, glm::vec4 color, glm::vec3 outside,
                       int subMesh) {
    glm::vec3 normal = glm::cross(b - a, c - a);
    // The length is twice the triangle's area. A face without area has no direction to normalize,
    // so it is dropped before anything is stored.
    if (glm::length(normal) < 1e-8f) return;
    const glm::vec3 centre = (a + b + c) / 3.0f;
    if (glm::dot(normal, centre - outside) < 0.0f) {
        // Swapping two corners reverses the winding, which keeps it in step with the negated
        // normal.
        std::swap(b, c);
        normal = -normal;
    }
    const auto base = static_cast<uint32_t>(vertices_.size());
    vertices_.insert(vertices_.end(), {a, b, c});
    normals_.insert(normals_.end(), 3, glm::normalize(normal));
    colors_.insert(colors_.end(), 3, color);
    // Skipped submeshes get empty lists: using 2 first also creates 0 and 1. The number must not
    // be negative.
    if (indices_.size() <= static_cast<size_t>(subMesh)) indices_.resize(static_cast<size_t>(subMesh) + 1);
    indices_[static_cast<size_t>(subMesh)].insert(indices_[static_cast<size_t>(subMesh)].end(),
                                                  {base, base + 1, base + 2});
}

// The corners must follow the outline in order, as the quad is cut from a to c. Each half gets its
// own normal, so a bent quad shows a crease.
void LowPoly::Quad(glm::vec3 a, glm::vec3 b, glm::vec3 c, glm::vec3 d, glm::vec4 color, glm::vec3 outside,
                   int subMesh) {
    Triangle(a, b, c, color, outside, subMesh);
    Triangle(a, c, d, color, outside, subMesh);
}

// A top radius of 1e-4 or less makes a cone, with one triangle per side and no top cap. Six sides
// give 24 triangles for a frustum and 12 for a cone. The caps are oriented from points one unit
// below the top and above the base, so they face up and down whatever the height.
void LowPoly::Frustum(glm::vec3 base, float r0, float r1, float height, int sides, glm::vec4 color,
                      float turn) {
    const glm::vec3 top = base + glm::vec3(0, height, 0);
    const glm::vec3 inside = base + glm::vec3(0, height * 0.5f, 0);
    for (int i = 0; i < sides; ++i) {
        const glm::vec3 d0 = Around(i, sides, turn);
        const glm::vec3 d1 = Around(i + 1, sides, turn);
        if (r1 > 1e-4f) {
            Quad(base + d0 * r0, base + d1 * r0, top + d1 * r1, top + d0 * r1, color, inside);
            Triangle(top, top + d0 * r1, top + d1 * r1, color, top - glm::vec3(0, 1, 0));
        } else {
            Triangle(base + d0 * r0, base + d1 * r0, top, color, inside);
        }
        Triangle(base, base + d0 * r0, base + d1 * r0, color, base + glm::vec3(0, 1, 0));
    }
}

// Stacks run from the bottom pole to the top: with four, stack 0 lies at -radius, 2 at the middle
// and 4 at +radius, before the squash. At a pole two corners of the quad coincide, so those rows
// use single triangles. Eight slices and four stacks give 48 triangles. At least two stacks are
// needed for a body.
void LowPoly::Ball(glm::vec3 center, float radius, int slices, int stacks, glm::vec4 color, float squash,
                   float turn) {
    const auto point = [&](int slice, int stack) {
        const float phi = glm::pi<float>() * static_cast<float>(stack) / static_cast<float>(stacks);
        const glm::vec3 ring = Around(slice, slices, turn) * std::sin(phi);
        return center + radius * glm::vec3(ring.x, -std::cos(phi) * squash, ring.z);
    };
    for (int stack = 0; stack < stacks; ++stack) {
        for (int slice = 0; slice < slices; ++slice) {
            const glm::vec3 a = point(slice, stack);
            const glm::vec3 b = point(slice + 1, stack);
            const glm::vec3 c = point(slice + 1, stack + 1);
            const glm::vec3 d = point(slice, stack + 1);
            if (stack == 0)
                Triangle(a, c, d, color, center);
            else if (stack == stacks - 1)
                Triangle(a, b, c, color, center);
            else
                Quad(a, b, c, d, color, center);
        }
    }
}

// The turn is about the vertical line through the centre, so min and max describe the box before
// turning. The underside takes the side colour.
void LowPoly::Box(glm::vec3 min, glm::vec3 max, glm::vec4 top, glm::vec4 sides, float turn) {
    const glm::vec3 centre = (min + max) * 0.5f;
    const float c = std::cos(turn);
    const float s = std::sin(turn);
    const auto at = [&](float x, float y, float z) {
        const glm::vec3 d{x - centre.x, 0.0f, z - centre.z};
        return glm::vec3(centre.x + d.x * c - d.z * s, y, centre.z + d.x * s + d.z * c);
    };
    // Both rings list the corners in the same order, so side i joins corners i and i + 1, and the
    // last side wraps round to corner 0.
    const std::array<glm::vec3, 4> low{at(min.x, min.y, min.z), at(max.x, min.y, min.z),
                                       at(max.x, min.y, max.z), at(min.x, min.y, max.z)};
    const std::array<glm::vec3, 4> high{at(min.x, max.y, min.z), at(max.x, max.y, min.z),
                                        at(max.x, max.y, max.z), at(min.x, max.y, max.z)};
    Quad(high[0], high[1], high[2], high[3], top, centre);
    Quad(low[0], low[1], low[2], low[3], sides, centre);
    for (int i = 0; i < 4; ++i) {
        const int j = (i + 1) % 4;
        Quad(low[i], low[j], high[j], high[i], sides, centre);
    }
}

void LowPoly::Bar(glm::vec3 from, glm::vec3 to, float radius, int sides, glm::vec4 color) {
    const glm::vec3 axis = to - from;
    if (glm::length(axis) < 1e-6f) return;
    const glm::vec3 along = glm::normalize(axis);
    // The helper must not be nearly parallel to the bar, or the cross product would shrink towards
    // zero. A vertical bar therefore uses the x axis.
    const glm::vec3 helper = std::abs(along.y) < 0.9f ? glm::vec3(0, 1, 0) : glm::vec3(1, 0, 0);
    const glm::vec3 u = glm::normalize(glm::cross(along, helper));
    const glm::vec3 v = glm::cross(along, u);
    const glm::vec3 middle = (from + to) * 0.5f;
    for (int i = 0; i < sides; ++i) {
        const float a0 = glm::two_pi<float>() * static_cast<float>(i) / static_cast<float>(sides);
        const float a1 = glm::two_pi<float>() * static_cast<float>(i + 1) / static_cast<float>(sides);
        const glm::vec3 d0 = (u * std::cos(a0) + v * std::sin(a0)) * radius;
        const glm::vec3 d1 = (u * std::cos(a1) + v * std::sin(a1)) * radius;
        Quad(from + d0, from + d1, to + d1, to + d0, color, middle);
        Triangle(from, from + d0, from + d1, color, middle);
        Triangle(to, to + d0, to + d1, color, middle);
    }
}

// Vertices are merged first, while the indices still refer to the builder's arrays. The clearing
// afterwards is needed because a moved-from vector has no guaranteed content.
std::shared_ptr<engine::Mesh> LowPoly::Finish(const std::string& name) {
    ShareAlikeVertices();
    auto mesh = std::make_shared<engine::Mesh>(name);
    mesh->SetVertices(std::move(vertices_));
    mesh->SetNormals(std::move(normals_));
    mesh->SetColors(std::move(colors_));
    for (size_t i = 0; i < indices_.size(); ++i)
        mesh->SetIndices(std::move(indices_[i]), static_cast<int>(i));
    vertices_.clear();
    normals_.clear();
    colors_.clear();
    indices_.clear();
    return mesh;
}

// Removes faces whose normal points along `direction`: (0,-1,0) drops undersides and keeps upright
// sides, whose dot product is 0. Pass a unit vector, as the threshold depends on its length. Only
// indices go, so the vertices still count towards the bounds in Finish.
void LowPoly::DropFacesTurnedFrom(glm::vec3 direction) {
    // Faces seen edge-on, or nearly, stay: they cost little, and leave no doubt.
    constexpr float kTurnedAway = 0.01f;
    for (std::vector<uint32_t>& indices : indices_) {
        size_t kept = 0;
        for (size_t first = 0; first + 2 < indices.size(); first += 3) {
            // The three corners share one normal, so the first speaks for the face.
            if (glm::dot(normals_[indices[first]], direction) > kTurnedAway) continue;
            // Kept faces move down in place; `kept` never passes `first`, so no unread face is
            // overwritten.
            std::copy_n(indices.begin() + static_cast<std::ptrdiff_t>(first), 3,
                        indices.begin() + static_cast<std::ptrdiff_t>(kept));
            kept += 3;
        }
        indices.resize(kept);
    }
}

bool LowPoly::Empty() const {
    return std::all_of(indices_.begin(), indices_.end(), [](const auto& indices) { return indices.empty(); });
}

// Renumbers vertices in the order the faces first use them, leaving out those no face uses, except
// the extremes. A flat quad goes from six vertices to four. Without any faces the mesh ends up
// with no vertices at all.
void LowPoly::ShareAlikeVertices() {
    std::unordered_map<AlikeKey, uint32_t, AlikeHash> kept;
    kept.reserve(vertices_.size());
    std::vector<glm::vec3> vertices, normals;
    std::vector<glm::vec4> colors;
    const auto keep = [&](size_t index) {
        // The next free number is offered for every vertex but stored only for a new key; a known
        // key returns its earlier number.
        const auto [at, added] = kept.try_emplace(AlikeKey{vertices_[index], normals_[index], colors_[index]},
                                                  static_cast<uint32_t>(vertices.size()));
        if (added) {
            vertices.push_back(vertices_[index]);
            normals.push_back(normals_[index]);
            colors.push_back(colors_[index]);
        }
        return at->second;
    };
    for (std::vector<uint32_t>& indices : indices_)
        for (uint32_t& index : indices)
            index = keep(index);
    // The mesh keeps the bounds of every face it was given, left out or not: the shadow map is
    // fitted to the boxes of what receives shadows, and a smaller box would move its texels.
    if (!kept.empty())
        for (const size_t extreme : ExtremeVertices())
            keep(extreme);
    // Replaced only now, because keep reads the old arrays up to the last call.
    vertices_ = std::move(vertices);
    normals_ = std::move(normals);
    colors_ = std::move(colors);
}

// Slots 2 * axis and 2 * axis + 1 hold the lowest and highest vertex on that axis, so slot 5 is
// the highest z. One vertex may fill several slots. With no vertices the zeros returned refer to
// nothing, so the caller checks first.
std::array<size_t, 6> LowPoly::ExtremeVertices() const {
    std::array<size_t, 6> extremes{};
    for (size_t i = 0; i < vertices_.size(); ++i)
        for (int axis = 0; axis < 3; ++axis) {
            if (vertices_[i][axis] < vertices_[extremes[axis * 2]][axis]) extremes[axis * 2] = i;
            if (vertices_[i][axis] > vertices_[extremes[axis * 2 + 1]][axis]) extremes[axis * 2 + 1] = i;
        }
    return extremes;
}

// With four sides and no turn, index 1 gives (0,0,1) up to rounding. An index equal to `sides`
// closes the ring, but may differ from index 0 in the last bits.
glm::vec3 LowPoly::Around(int index, int sides, float turn) {
    const float angle = glm::two_pi<float>() * static_cast<float>(index) / static_cast<float>(sides) + turn;
    return {std::cos(angle), 0.0f, std::sin(angle)};
}

// Alpha is kept and nothing is clamped: 0.8 with a factor of 1.5 gives 1.2.
glm::vec4 Shade(glm::vec4 color, float factor) {
    return glm::vec4(glm::vec3(color) * factor, color.w);
}

} // namespace rivulet::game
