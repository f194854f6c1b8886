#include "game/hud/IndicatorModels.h"

#include "game/core/MaterialLibrary.h"

#include <cmath>
#include <numbers>
#include <string>
#include <vector>

namespace rivulet::game::IndicatorModels {
namespace {

// The warm pastel palette of the board, with the water's teal.
constexpr glm::vec4 kCream{0.99f, 0.95f, 0.85f, 1.0f};
constexpr glm::vec4 kSand{0.84f, 0.72f, 0.53f, 1.0f};
constexpr glm::vec4 kWater{0.31f, 0.72f, 0.80f, 1.0f};
constexpr glm::vec4 kWaterDeep{0.20f, 0.55f, 0.68f, 1.0f};
constexpr glm::vec4 kCoral{0.93f, 0.53f, 0.40f, 1.0f};
constexpr glm::vec4 kCoralDark{0.78f, 0.40f, 0.31f, 1.0f};

constexpr float kThickness = 0.08f; // depth of every tablet, along +z away from the viewer
constexpr float kIconLift = 0.03f;  // how far an icon stands out of its disc, towards -z

// Collects flat-shaded faces. Each face gets its own vertices, wound so that its front is
// the side `outward` points to (clockwise seen from the front, the engine's rule).
class FlatMesh {
public:
    void Face(const std::vector<glm::vec3>& polygon, glm::vec3 outward, glm::vec4 color) {
        for (size_t i = 1; i + 1 < polygon.size(); ++i)
            Triangle(polygon[0], polygon[i], polygon[i + 1], outward, color);
    }

    // A prism over a convex outline in the x-y plane, from z0 (front) to z1 (back).
    void Prism(const std::vector<glm::vec2>& outline, float z0, float z1, glm::vec4 front, glm::vec4 side) {
        std::vector<glm::vec3> frontFace;
        std::vector<glm::vec3> backFace;
        for (glm::vec2 p : outline) {
            frontFace.push_back({p.x, p.y, z0});
            backFace.push_back({p.x, p.y, z1});
        }
        Face(frontFace, {0, 0, -1}, front);
        Face(backFace, {0, 0, 1}, side);
        const glm::vec2 centre = Centre(outline);
        for (size_t i = 0; i < outline.size(); ++i) {
            const glm::vec2 a = outline[i];
            const glm::vec2 b = outline[(i + 1) % outline.size()];
            const glm::vec2 mid = (a + b) * 0.5f - centre;
            Face({{a.x, a.y, z0}, {b.x, b.y, z0}, {b.x, b.y, z1}, {a.x, a.y, z1}}, {mid.x, mid.y, 0}, side);
        }
    }

    // A box from `min` to `max`.
    void Box(glm::vec3 min, glm::vec3 max, glm::vec4 front, glm::vec4 side) {
        Prism({{min.x, min.y}, {min.x, max.y}, {max.x, max.y}, {max.x, min.y}}, min.z, max.z, front, side);
    }

    std::shared_ptr<engine::Mesh> Build(const std::string& name) {
        auto mesh = std::make_shared<engine::Mesh>(name);
        mesh->SetVertices(std::move(vertices_));
        mesh->SetColors(std::move(colors_));
        mesh->SetIndices(std::move(indices_));
        mesh->RecalculateNormals();
        return mesh;
    }

private:
    void Triangle(glm::vec3 a, glm::vec3 b, glm::vec3 c, glm::vec3 outward, glm::vec4 color) {
        if (glm::dot(glm::cross(b - a, c - a), outward) < 0.0f) std::swap(b, c);
        for (glm::vec3 v : {a, b, c}) {
            indices_.push_back(static_cast<uint32_t>(vertices_.size()));
            vertices_.push_back(v);
            colors_.push_back(color);
        }
    }

    static glm::vec2 Centre(const std::vector<glm::vec2>& outline) {
        glm::vec2 sum{0.0f};
        for (glm::vec2 p : outline)
            sum += p;
        return sum / static_cast<float>(outline.size());
    }

    std::vector<glm::vec3> vertices_;
    std::vector<glm::vec4> colors_;
    std::vector<uint32_t> indices_;
};

glm::vec2 OnCircle(float radius, float degrees) {
    const float radians = degrees * std::numbers::pi_v<float> / 180.0f;
    return {radius * std::sin(radians), radius * std::cos(radians)};
}

std::vector<glm::vec2> RegularOutline(float radius, int sides, float startDegrees) {
    std::vector<glm::vec2> outline;
    for (int i = 0; i < sides; ++i)
        outline.push_back(OnCircle(radius, startDegrees + 360.0f * i / sides));
    return outline;
}

// A ring's arc of short straight segments, from `from` to `to` degrees clockwise from up.
void Arc(FlatMesh& mesh, glm::vec2 centre, float inner, float outer, float from, float to, int segments,
         glm::vec4 front, glm::vec4 side) {
    for (int i = 0; i < segments; ++i) {
        const float a = from + (to - from) * i / segments;
        const float b = from + (to - from) * (i + 1) / segments;
        mesh.Prism({centre + OnCircle(inner, a), centre + OnCircle(outer, a), centre + OnCircle(outer, b),
                    centre + OnCircle(inner, b)},
                   -kIconLift, 0.0f, front, side);
    }
}

// The disc a sign's icon stands on.
void SignDisc(FlatMesh& mesh) {
    mesh.Prism(RegularOutline(kSignRadius, 12, 15.0f), 0.0f, kThickness, kCream, kSand);
}

} // namespace

std::shared_ptr<engine::Mesh> Badge() {
    FlatMesh mesh;
    mesh.Prism(RegularOutline(kBadgeRadius, 6, 30.0f), 0.0f, kThickness, kCream, kSand);
    return mesh.Build("IndicatorBadge");
}

std::shared_ptr<engine::Mesh> Trough() {
    constexpr float rim = 0.05f;
    const float inner = kBarHeight * 0.5f + 0.03f;
    FlatMesh mesh;
    const float left = -0.03f - rim;
    const float right = kBarLength + 0.03f + rim;
    mesh.Box({left, inner, 0.0f}, {right, inner + rim, kThickness}, kCream, kSand);
    mesh.Box({left, -inner - rim, 0.0f}, {right, -inner, kThickness}, kCream, kSand);
    mesh.Box({left, -inner, 0.0f}, {left + rim, inner, kThickness}, kCream, kSand);
    mesh.Box({right - rim, -inner, 0.0f}, {right, inner, kThickness}, kCream, kSand);
    // The empty channel behind the water, so a short bar reads as water lost.
    mesh.Box({left + rim, -inner, kThickness * 0.6f}, {right - rim, inner, kThickness}, kSand, kSand);
    return mesh.Build("WaterTrough");
}

std::shared_ptr<engine::Mesh> Bar() {
    // Along +z, so that the indicator's z scale is the share of water left; x is the bar's
    // depth and y its height.
    FlatMesh mesh;
    const float half = kBarHeight * 0.5f;
    mesh.Prism({{-0.03f, -half}, {-0.03f, half}, {0.03f, half}, {0.03f, -half}}, 0.0f, kBarLength, kWaterDeep,
               kWater);
    return mesh.Build("WaterBar");
}

std::shared_ptr<engine::Mesh> TurnSign() {
    FlatMesh mesh;
    SignDisc(mesh);
    // A three-quarter ring of short segments, clockwise like a tap's turn, and its head.
    constexpr float inner = 0.13f;
    constexpr float outer = 0.21f;
    constexpr float to = 315.0f;
    Arc(mesh, glm::vec2(0.0f), inner, outer, 45.0f, to, 9, kCoral, kCoralDark);
    const glm::vec2 tipBase = OnCircle((inner + outer) * 0.5f, to);
    const glm::vec2 outward = glm::normalize(tipBase);
    const glm::vec2 along{outward.y, -outward.x};
    mesh.Prism({tipBase + outward * 0.1f, tipBase + along * 0.11f, tipBase - outward * 0.1f}, -kIconLift,
               0.0f, kCoral, kCoralDark);
    return mesh.Build("TurnSign");
}

std::shared_ptr<engine::Mesh> DropletSign() {
    FlatMesh mesh;
    SignDisc(mesh);
    // A round belly below and a point above, the belly's arc running between the two
    // points where the lines from the tip touch it (about 60 degrees either side of up).
    std::vector<glm::vec2> outline;
    constexpr float radius = 0.14f;
    const glm::vec2 belly{0.0f, -0.05f};
    for (int i = 0; i <= 12; ++i)
        outline.push_back(belly + OnCircle(radius, 60.0f + 20.0f * i));
    outline.push_back({0.0f, 0.22f});
    mesh.Prism(outline, -kIconLift, 0.0f, kWater, kWaterDeep);
    return mesh.Build("DropletSign");
}

std::shared_ptr<engine::Mesh> UnlimitedSign() {
    FlatMesh mesh;
    SignDisc(mesh);
    // Two rings of short segments side by side, touching in the middle: a figure of eight
    // lying down.
    constexpr float inner = 0.055f;
    constexpr float outer = 0.105f;
    for (const float side : {-1.0f, 1.0f})
        Arc(mesh, {side * (inner + outer) * 0.5f, 0.0f}, inner, outer, 0.0f, 360.0f, 14, kWater, kWaterDeep);
    return mesh.Build("UnlimitedSign");
}

std::shared_ptr<engine::Material> Material() {
    static const std::string kName = "ModeIndicators";
    if (!MaterialLibrary::Has(kName)) {
        auto material = std::make_shared<engine::Material>(engine::ShaderKind::Lit, kName);
        MaterialLibrary::Register(kName, material);
    }
    return MaterialLibrary::Get(kName);
}

} // namespace rivulet::game::IndicatorModels
