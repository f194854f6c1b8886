#include "game/scenes/ChapterMenuLandscape.h"

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "game/scenes/ChapterMenuMaterials.h"

#include <array>
#include <cmath>
#include <glm/gtc/constants.hpp>
#include <vector>

namespace rivulet::game::ChapterMenuLandscape {
namespace {

// Sections: looks, mesh building, the island, scenery pieces.

// ---- looks ----

const std::array<Look, 6>& Looks() {
    static const std::array<Look, 6> looks{{
        {"Meadow",
         {0.56f, 0.79f, 0.45f, 1},
         {0.66f, 0.48f, 0.35f, 1},
         {0.36f, 0.66f, 0.40f, 1},
         {0.50f, 0.76f, 0.42f, 1},
         {0.55f, 0.39f, 0.27f, 1},
         {0.76f, 0.74f, 0.70f, 1},
         {0.42f, 0.71f, 0.93f, 1},
         Look::Tree::Round,
         {{0.55f, 0.75f, 0.95f, 1}, {0.84f, 0.91f, 0.98f, 1}, {0.99f, 0.92f, 0.84f, 1}}},
        {"Autumn",
         {0.82f, 0.72f, 0.44f, 1},
         {0.62f, 0.44f, 0.32f, 1},
         {0.93f, 0.54f, 0.26f, 1},
         {0.86f, 0.36f, 0.24f, 1},
         {0.50f, 0.35f, 0.25f, 1},
         {0.74f, 0.70f, 0.66f, 1},
         {0.45f, 0.68f, 0.88f, 1},
         Look::Tree::Round,
         {{0.58f, 0.64f, 0.86f, 1}, {0.96f, 0.85f, 0.76f, 1}, {0.99f, 0.78f, 0.58f, 1}}},
        {"Dunes",
         {0.95f, 0.84f, 0.60f, 1},
         {0.82f, 0.60f, 0.42f, 1},
         {0.44f, 0.67f, 0.42f, 1},
         {0.55f, 0.75f, 0.46f, 1},
         {0.62f, 0.48f, 0.34f, 1},
         {0.88f, 0.64f, 0.46f, 1},
         {0.36f, 0.74f, 0.84f, 1},
         Look::Tree::Cactus,
         {{0.40f, 0.70f, 0.93f, 1}, {0.87f, 0.92f, 0.93f, 1}, {0.99f, 0.89f, 0.70f, 1}}},
        {"Frost",
         {0.93f, 0.96f, 0.99f, 1},
         {0.58f, 0.62f, 0.72f, 1},
         {0.28f, 0.52f, 0.47f, 1},
         {0.90f, 0.95f, 0.98f, 1},
         {0.46f, 0.36f, 0.30f, 1},
         {0.70f, 0.74f, 0.80f, 1},
         {0.58f, 0.80f, 0.95f, 1},
         Look::Tree::Pine,
         {{0.64f, 0.76f, 0.90f, 1}, {0.87f, 0.92f, 0.97f, 1}, {0.97f, 0.98f, 1.00f, 1}}},
        {"Lagoon",
         {0.52f, 0.82f, 0.62f, 1},
         {0.90f, 0.80f, 0.58f, 1},
         {0.30f, 0.70f, 0.52f, 1},
         {0.46f, 0.82f, 0.58f, 1},
         {0.66f, 0.50f, 0.34f, 1},
         {0.82f, 0.80f, 0.74f, 1},
         {0.28f, 0.76f, 0.86f, 1},
         Look::Tree::Pine,
         {{0.50f, 0.80f, 0.88f, 1}, {0.82f, 0.95f, 0.93f, 1}, {0.96f, 0.96f, 0.86f, 1}}},
        {"Blossom",
         {0.64f, 0.81f, 0.52f, 1},
         {0.68f, 0.50f, 0.40f, 1},
         {0.96f, 0.70f, 0.78f, 1},
         {0.99f, 0.84f, 0.88f, 1},
         {0.52f, 0.37f, 0.30f, 1},
         {0.78f, 0.75f, 0.74f, 1},
         {0.46f, 0.72f, 0.94f, 1},
         Look::Tree::Round,
         {{0.62f, 0.70f, 0.93f, 1}, {0.90f, 0.86f, 0.96f, 1}, {0.99f, 0.88f, 0.86f, 1}}},
    }};
    return looks;
}

// ---- mesh building ----

// Flat-shaded triangles with one colour each. Faces are given in any order and turned to
// face away from `outside`, which is all the winding rule needs.
class LowPoly {
public:
    void Triangle(glm::vec3 a, glm::vec3 b, glm::vec3 c, glm::vec4 color, glm::vec3 outside,
                  int subMesh = 0) {
        glm::vec3 normal = glm::cross(b - a, c - a);
        if (glm::length(normal) < 1e-8f) return;
        const glm::vec3 centre = (a + b + c) / 3.0f;
        if (glm::dot(normal, centre - outside) < 0.0f) {
            std::swap(b, c);
            normal = -normal;
        }
        const auto base = static_cast<uint32_t>(vertices_.size());
        vertices_.insert(vertices_.end(), {a, b, c});
        normals_.insert(normals_.end(), 3, glm::normalize(normal));
        colors_.insert(colors_.end(), 3, color);
        if (indices_.size() <= static_cast<size_t>(subMesh))
            indices_.resize(static_cast<size_t>(subMesh) + 1);
        indices_[static_cast<size_t>(subMesh)].insert(indices_[static_cast<size_t>(subMesh)].end(),
                                                      {base, base + 1, base + 2});
    }

    // A quad as two triangles, facing away from `outside`.
    void Quad(glm::vec3 a, glm::vec3 b, glm::vec3 c, glm::vec3 d, glm::vec4 color, glm::vec3 outside,
              int subMesh = 0) {
        Triangle(a, b, c, color, outside, subMesh);
        Triangle(a, c, d, color, outside, subMesh);
    }

    // An upright frustum from `base` (radius r0) to base + height (radius r1), with caps.
    void Frustum(glm::vec3 base, float r0, float r1, float height, int sides, glm::vec4 color,
                 float turn = 0.0f) {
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

    // A faceted ball: `slices` around, `stacks` from bottom to top, squashed by `squash`.
    void Ball(glm::vec3 center, float radius, int slices, int stacks, glm::vec4 color, float squash = 1.0f,
              float turn = 0.0f) {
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

    std::shared_ptr<engine::Mesh> Finish(const std::string& name) {
        auto mesh = std::make_shared<engine::Mesh>(name);
        mesh->SetVertices(std::move(vertices_));
        mesh->SetNormals(std::move(normals_));
        mesh->SetColors(std::move(colors_));
        for (size_t i = 0; i < indices_.size(); ++i)
            mesh->SetIndices(std::move(indices_[i]), static_cast<int>(i));
        return mesh;
    }

    static glm::vec3 Around(int index, int sides, float turn) {
        const float angle =
            glm::two_pi<float>() * static_cast<float>(index) / static_cast<float>(sides) + turn;
        return {std::cos(angle), 0.0f, std::sin(angle)};
    }

private:
    std::vector<glm::vec3> vertices_;
    std::vector<glm::vec3> normals_;
    std::vector<glm::vec4> colors_;
    std::vector<std::vector<uint32_t>> indices_;
};

glm::vec4 Shade(glm::vec4 color, float factor) {
    return glm::vec4(glm::vec3(color) * factor, color.w);
}

// A mesh on the chapter materials (set when the object starts; see ChapterMenuMaterials).
engine::GameObject* MeshObject(const std::string& name, engine::Transform* parent,
                               std::shared_ptr<engine::Mesh> mesh) {
    engine::GameObject* object = engine::GameObject::Create(name, parent);
    object->AddComponent<engine::MeshFilter>()->SetSharedMesh(std::move(mesh));
    object->AddComponent<engine::MeshRenderer>();
    object->AddComponent<ChapterMenuMaterials>();
    return object;
}

// ---- the island ----

constexpr int kRimPoints = 18;
constexpr float kInnerShare = 0.62f;
// The spring's footprint, and the room left between the path's area and any scenery.
constexpr float kReservedClearance = 1.5f;
constexpr float kPathMargin = 0.6f;
// How tall the scenery stands (the largest tree, the largest rock), and how far in front of
// the path a thing that tall must stand so as not to rise over the path's nearest buttons
// and their stars, as the menu's camera looks down on them.
constexpr float kTreeHeight = 2.0f;
constexpr float kRockHeight = 0.4f;
constexpr float kFrontReachPerHeight = 0.8f;
constexpr float kTopThickness = 0.45f;
constexpr float kDepth = 2.6f;

// The island's outline: an ellipse whose radius wanders a little, the same for a chapter.
std::vector<glm::vec2> Outline(engine::Random& random) {
    std::vector<glm::vec2> outline;
    for (int i = 0; i < kRimPoints; ++i) {
        const glm::vec3 d = LowPoly::Around(i, kRimPoints, 0.0f);
        const float wobble = random.Range(0.9f, 1.04f);
        outline.emplace_back(d.x * kIslandRadius.x * wobble, d.z * kIslandRadius.y * wobble);
    }
    return outline;
}

void AddIslandBody(LowPoly& mesh, const std::vector<glm::vec2>& outline, const Look& look,
                   engine::Random& random) {
    const glm::vec3 centre{0.0f, 0.0f, 0.0f};
    const glm::vec3 below{0.0f, -kDepth, 0.0f};
    const size_t n = outline.size();
    for (size_t i = 0; i < n; ++i) {
        const glm::vec2 p0 = outline[i];
        const glm::vec2 p1 = outline[(i + 1) % n];
        const glm::vec3 top0{p0.x, 0.0f, p0.y};
        const glm::vec3 top1{p1.x, 0.0f, p1.y};
        // The grass: a lighter middle and a ring around it, so the flat top reads as a
        // gentle rise rather than as one slab.
        const glm::vec3 mid0 = top0 * kInnerShare;
        const glm::vec3 mid1 = top1 * kInnerShare;
        const glm::vec3 up = centre - glm::vec3(0, 1, 0);
        mesh.Triangle(centre, mid0, mid1, Shade(look.ground, 1.025f), up, 0);
        mesh.Quad(mid0, mid1, top1, top0, Shade(look.ground, random.Range(0.975f, 0.985f)), up, 0);
        // A lip of grass over the edge, then earth tapering to the island's root.
        const glm::vec3 lip0 = top0 * 0.97f + glm::vec3(0, -kTopThickness, 0);
        const glm::vec3 lip1 = top1 * 0.97f + glm::vec3(0, -kTopThickness, 0);
        mesh.Quad(top0, top1, lip1, lip0, Shade(look.ground, 0.88f), centre + glm::vec3(0, -0.2f, 0), 0);
        const float taper = random.Range(0.35f, 0.5f);
        const glm::vec3 low0 = glm::vec3(p0.x * taper, -kDepth * 0.7f, p0.y * taper);
        const glm::vec3 low1 = glm::vec3(p1.x * taper, -kDepth * 0.7f, p1.y * taper);
        mesh.Quad(lip0, lip1, low1, low0, Shade(look.earth, random.Range(0.92f, 1.05f)),
                  centre + glm::vec3(0, -1, 0), 1);
        mesh.Triangle(low0, low1, below, Shade(look.earth, 0.8f), centre + glm::vec3(0, -1, 0), 1);
    }
}

// ---- scenery pieces ----

void AddTree(LowPoly& mesh, glm::vec3 at, const Look& look, float size, engine::Random& random) {
    const float turn = random.Range(0.0f, 1.0f);
    switch (look.tree) {
    case Look::Tree::Round:
        mesh.Frustum(at, 0.12f * size, 0.09f * size, 0.55f * size, 5, look.trunk, turn);
        mesh.Ball(at + glm::vec3(0, 0.95f * size, 0), 0.52f * size, 7, 4, look.foliage, 0.9f, turn);
        mesh.Ball(at + glm::vec3(0.22f * size, 1.28f * size, -0.05f * size), 0.32f * size, 6, 3,
                  look.foliageAccent, 0.9f, turn);
        break;
    case Look::Tree::Pine:
        mesh.Frustum(at, 0.11f * size, 0.08f * size, 0.35f * size, 5, look.trunk, turn);
        mesh.Frustum(at + glm::vec3(0, 0.3f * size, 0), 0.55f * size, 0.0f, 0.8f * size, 7, look.foliage,
                     turn);
        mesh.Frustum(at + glm::vec3(0, 0.75f * size, 0), 0.42f * size, 0.0f, 0.7f * size, 7, look.foliage,
                     turn);
        mesh.Frustum(at + glm::vec3(0, 1.2f * size, 0), 0.22f * size, 0.0f, 0.4f * size, 7,
                     look.foliageAccent, turn);
        break;
    case Look::Tree::Cactus:
        mesh.Frustum(at, 0.16f * size, 0.14f * size, 1.1f * size, 6, look.foliage, turn);
        mesh.Ball(at + glm::vec3(0, 1.1f * size, 0), 0.14f * size, 6, 3, look.foliage, 1.0f, turn);
        mesh.Frustum(at + glm::vec3(0.16f * size, 0.45f * size, 0), 0.09f * size, 0.08f * size, 0.35f * size,
                     5, look.foliageAccent, turn);
        mesh.Ball(at + glm::vec3(0.16f * size, 0.8f * size, 0), 0.085f * size, 5, 3, look.foliageAccent, 1.0f,
                  turn);
        break;
    }
}

void AddRock(LowPoly& mesh, glm::vec3 at, const Look& look, float size, engine::Random& random) {
    mesh.Ball(at, 0.3f * size, 5, 3, Shade(look.rock, random.Range(0.9f, 1.05f)), 0.7f,
              random.Range(0.0f, 3.0f));
}

void AddPond(LowPoly& mesh, glm::vec3 at, float radius, const Look& look) {
    constexpr int kSides = 9;
    const glm::vec3 surface = at + glm::vec3(0, 0.025f, 0);
    for (int i = 0; i < kSides; ++i) {
        const glm::vec3 d0 = LowPoly::Around(i, kSides, 0.2f);
        const glm::vec3 d1 = LowPoly::Around(i + 1, kSides, 0.2f);
        const glm::vec3 rim0 = surface + d0 * radius * 1.18f;
        const glm::vec3 rim1 = surface + d1 * radius * 1.18f;
        mesh.Quad(surface + d0 * radius, surface + d1 * radius, rim1, rim0, Shade(look.rock, 1.05f),
                  surface - glm::vec3(0, 1, 0), 2);
        mesh.Triangle(surface, surface + d0 * radius, surface + d1 * radius, look.water,
                      surface - glm::vec3(0, 1, 0), 2);
    }
}

bool InsideEllipse(glm::vec2 point, glm::vec2 radius) {
    return (point.x * point.x) / (radius.x * radius.x) + (point.y * point.y) / (radius.y * radius.y) < 1.0f;
}

// Whether `point` lies in the path's rectangle grown by `margin`, and by `frontReach` more on
// the side nearer the camera (-z): what stands there rises in front of the path's far rows.
bool KeptClear(glm::vec2 point, glm::vec2 keepClear, float margin, float frontReach) {
    return std::abs(point.x) < keepClear.x + margin && point.y < keepClear.y + margin &&
           point.y > -(keepClear.y + margin + frontReach);
}

void AddScenery(LowPoly& mesh, const Look& look, glm::vec2 keepClear, const std::vector<glm::vec2>& reserved,
                engine::Random& random) {
    // Scattered by rejection within the island's inner rim, away from the path and from
    // each other: every piece keeps its own footprint's radius plus its neighbour's.
    struct Footprint {
        glm::vec2 at;
        float radius;
    };
    std::vector<Footprint> placed;
    for (const glm::vec2 point : reserved)
        placed.push_back({point, kReservedClearance});
    const auto freeSpot = [&](glm::vec2 point, float radius, float height) {
        if (!InsideEllipse(point, kIslandRadius * 0.86f) ||
            KeptClear(point, keepClear, kPathMargin + radius, height * kFrontReachPerHeight))
            return false;
        // The far rim's middle lies under the menu's heading.
        if (point.y > kIslandRadius.y * 0.5f && std::abs(point.x) < kIslandRadius.x * 0.45f) return false;
        for (const Footprint& other : placed)
            if (glm::length(other.at - point) < other.radius + radius) return false;
        return true;
    };
    const auto scatter = [&](int count, float radius, float height, auto&& add) {
        for (int attempt = 0; attempt < count * 30 && count > 0; ++attempt) {
            const glm::vec2 point{random.Range(-kIslandRadius.x, kIslandRadius.x),
                                  random.Range(-kIslandRadius.y, kIslandRadius.y)};
            if (!freeSpot(point, radius, height)) continue;
            placed.push_back({point, radius});
            add(glm::vec3(point.x, 0.0f, point.y));
            --count;
        }
    };
    scatter(1, 1.0f, 0.0f, [&](glm::vec3 at) { AddPond(mesh, at, random.Range(0.6f, 0.8f), look); });
    scatter(14, 0.5f, kTreeHeight,
            [&](glm::vec3 at) { AddTree(mesh, at, look, random.Range(0.8f, 1.25f), random); });
    scatter(7, 0.3f, kRockHeight,
            [&](glm::vec3 at) { AddRock(mesh, at, look, random.Range(0.7f, 1.3f), random); });
}

} // namespace

const Look& LookOf(int chapter) {
    const auto& looks = Looks();
    const int count = static_cast<int>(looks.size());
    return looks[static_cast<size_t>(((chapter % count) + count) % count)];
}

int LookCount() {
    return static_cast<int>(Looks().size());
}

engine::GameObject* BuildIsland(engine::Transform* parent, int chapter, glm::vec2 keepClear,
                                const std::vector<glm::vec2>& reserved) {
    const Look& look = LookOf(chapter);
    engine::Random random(0x15'1a'4d00u + static_cast<uint64_t>(chapter) * 7919u);
    LowPoly mesh;
    AddIslandBody(mesh, Outline(random), look, random);
    AddScenery(mesh, look, keepClear, reserved, random);
    return MeshObject("Island", parent, mesh.Finish("Island " + look.name));
}

engine::GameObject* BuildSpring(engine::Transform* parent, int chapter, glm::vec3 localPosition) {
    const Look& look = LookOf(chapter);
    engine::Random random(0x5f'21'9700u + static_cast<uint64_t>(chapter));
    LowPoly mesh;
    // A ring of stones around a pool: where the chapter's water comes from.
    constexpr int kStones = 8;
    for (int i = 0; i < kStones; ++i) {
        const glm::vec3 d = LowPoly::Around(i, kStones, 0.0f);
        mesh.Ball(d * 0.5f + glm::vec3(0, 0.08f, 0), 0.17f, 5, 3, Shade(look.rock, random.Range(0.9f, 1.05f)),
                  0.8f, random.Range(0.0f, 3.0f));
    }
    AddPond(mesh, glm::vec3(0.0f), 0.42f, look);
    mesh.Ball(glm::vec3(0.0f, 0.12f, 0.0f), 0.12f, 6, 3, {0.86f, 0.95f, 1.0f, 1.0f}, 1.4f);
    engine::GameObject* spring = MeshObject("Spring", parent, mesh.Finish("Spring"));
    spring->transform.SetLocalPosition(localPosition);
    return spring;
}

} // namespace rivulet::game::ChapterMenuLandscape
