#include "game/scenes/ChapterMenuLandscape.h"

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "game/scenery/Pasture.h"
#include "game/scenes/ChapterMenuMaterials.h"
#include "game/scenes/LowPoly.h"
#include "game/scenes/SceneryKit.h"
#include "game/scenes/SheepTemplate.h"

#include <array>
#include <cmath>
#include <glm/gtc/constants.hpp>
#include <optional>
#include <vector>

namespace rivulet::game::ChapterMenuLandscape {
namespace {

// Sections: looks, the island, scenery pieces.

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
         {{0.55f, 0.75f, 0.95f, 1}, {0.84f, 0.91f, 0.98f, 1}, {0.99f, 0.92f, 0.84f, 1}},
         3},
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

constexpr glm::vec2 kPastureHalf{0.6f, 0.95f};
// The menu's camera stands farther back than a level's: its sheep are a little larger.
constexpr float kMenuSheepScale = 1.3f;

void AddPastureFence(LowPoly& mesh, glm::vec3 centre) {
    const glm::vec2 h = kPastureHalf;
    const std::array<glm::vec3, 4> corners{
        centre + glm::vec3(-h.x, 0.0f, -h.y), centre + glm::vec3(h.x, 0.0f, -h.y),
        centre + glm::vec3(h.x, 0.0f, h.y), centre + glm::vec3(-h.x, 0.0f, h.y)};
    for (size_t i = 0; i < corners.size(); ++i)
        SceneryKit::AddFence(mesh, corners[i], corners[(i + 1) % corners.size()],
                             {0.64f, 0.43f, 0.27f, 1.0f});
}

bool InsideEllipse(glm::vec2 point, glm::vec2 radius) {
    return (point.x * point.x) / (radius.x * radius.x) + (point.y * point.y) / (radius.y * radius.y) < 1.0f;
}

struct Footprint {
    glm::vec2 at;
    float radius;
};

// The whole fenced rectangle stands on the island, off the spring and whatever stands there.
bool PastureFits(glm::vec2 centre, const std::vector<Footprint>& placed) {
    for (int corner = 0; corner < 4; ++corner) {
        const glm::vec2 at = centre + glm::vec2(corner & 1 ? kPastureHalf.x : -kPastureHalf.x,
                                                corner & 2 ? kPastureHalf.y : -kPastureHalf.y);
        if (!InsideEllipse(at, kIslandRadius * 0.93f)) return false;
    }
    for (const Footprint& other : placed)
        if (glm::length(other.at - centre) < other.radius + glm::length(kPastureHalf)) return false;
    return true;
}

// Whether `point` lies in the path's rectangle grown by `margin`, and by `frontReach` more on
// the side nearer the camera (-z): what stands there rises in front of the path's far rows.
bool KeptClear(glm::vec2 point, glm::vec2 keepClear, float margin, float frontReach) {
    return std::abs(point.x) < keepClear.x + margin && point.y < keepClear.y + margin &&
           point.y > -(keepClear.y + margin + frontReach);
}

// Returns where the pasture went, when the look keeps sheep and one fitted.
std::optional<glm::vec2> AddScenery(LowPoly& mesh, const Look& look, glm::vec2 keepClear,
                                    const std::vector<glm::vec2>& reserved, engine::Random& random) {
    // Scattered by rejection within the island's inner rim, away from the path and from
    // each other: every piece keeps its own footprint's radius plus its neighbour's.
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
    // The pasture first, in the band beside the path: it needs the most room.
    std::optional<glm::vec2> pasture;
    for (const float side : {-1.0f, 1.0f}) {
        for (float z = 0.0f; look.sheep > 0 && !pasture && z <= 2.0f; z += 0.25f) {
            for (const float depth : {z, -z}) {
                const glm::vec2 centre{side * (keepClear.x + kPathMargin + kPastureHalf.x), depth};
                if (!PastureFits(centre, placed) || pasture) continue;
                placed.push_back({centre, glm::length(kPastureHalf) + 0.1f});
                AddPastureFence(mesh, glm::vec3(centre.x, 0.0f, centre.y));
                pasture = centre;
            }
        }
    }
    scatter(1, 1.0f, 0.0f,
            [&](glm::vec3 at) { SceneryKit::AddPond(mesh, at, random.Range(0.6f, 0.8f), look); });
    scatter(14, 0.5f, kTreeHeight,
            [&](glm::vec3 at) { SceneryKit::AddTree(mesh, at, look, random.Range(0.8f, 1.25f), random); });
    scatter(7, 0.3f, kRockHeight,
            [&](glm::vec3 at) { SceneryKit::AddRock(mesh, at, look, random.Range(0.7f, 1.3f), random); });
    return pasture;
}

void AddSheep(engine::GameObject& island, glm::vec2 centre, int count, engine::Random& random) {
    engine::GameObject* field = engine::GameObject::Create("Pasture", &island.transform);
    field->transform.SetLocalPosition({centre.x, 0.0f, centre.y});
    field->AddComponent<Pasture>()->halfSize = kPastureHalf - glm::vec2(0.3f);
    for (int i = 0; i < count; ++i) {
        const glm::vec3 at{random.Range(-0.25f, 0.25f), 0.0f, -0.6f + 0.6f * static_cast<float>(i)};
        SheepTemplate::Place(&field->transform, at, random.Range(0.0f, 360.0f), kMenuSheepScale);
    }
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
    const std::optional<glm::vec2> pasture = AddScenery(mesh, look, keepClear, reserved, random);
    engine::GameObject* island = MeshObject("Island", parent, mesh.Finish("Island " + look.name));
    if (pasture) AddSheep(*island, *pasture, look.sheep, random);
    return island;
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
    SceneryKit::AddPond(mesh, glm::vec3(0.0f), 0.42f, look);
    mesh.Ball(glm::vec3(0.0f, 0.12f, 0.0f), 0.12f, 6, 3, {0.86f, 0.95f, 1.0f, 1.0f}, 1.4f);
    engine::GameObject* spring = MeshObject("Spring", parent, mesh.Finish("Spring"));
    spring->transform.SetLocalPosition(localPosition);
    return spring;
}

} // namespace rivulet::game::ChapterMenuLandscape
