/*
 * Builds the props that stand on or around the channel tiles as low-poly meshes, plus a soft
 * shadow computed pixel by pixel. Functions that take a builder append fixed parts in the piece's
 * frame, so they can join the tile's mesh; the others fill a builder of their own and return a
 * finished mesh. The wheel and the screw are modelled around their own axle at the origin, so
 * whoever places them has to lift them to kWheelAxleY or kScrewAxleY to meet the frame and
 * brackets. Their radii derive from those same heights, so moving an axle resizes the part with
 * it. Nothing is kept between calls.
 */
#include "game/scenes/ModelsDecor.h"

#include "engine/render/Texture.h"
#include "game/scenes/ModelBuilder.h"
#include "game/scenes/Palette.h"
#include "game/scenes/PieceGeometry.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/constants.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <vector>

namespace rivulet::game::ModelsDecor {
namespace {

using namespace PieceGeometry;

// The wheel's size: its paddles reach just above the channel floor.
constexpr float kWheelRadius = kWheelAxleY - kFloorY - 0.02f;
// Half the distance between the rims. Paddles add 0.015 and the hub 0.03 at each end, so the hub
// reaches x = 0.15, while the frame's posts begin at kChannelHalf + 0.025.
constexpr float kWheelHalfWidth = 0.12f;
constexpr int kPaddles = 8;

// Axle height above the floor less a 0.015 gap, so the turning flight never scrapes the channel
// floor.
constexpr float kScrewRadius = kScrewAxleY - kFloorY - 0.015f;
// The flight spans 0.86 along z; the brackets are placed from this same value, so the two stay
// together when it changes.
constexpr float kScrewHalfLength = 0.43f;
// Over the 0.86 length this makes one turn every 0.344.
constexpr float kScrewTurns = 2.5f;

// A pure rotation, so it keeps the builder's rule that a transform must not mirror. It carries +z
// towards -y: 90 degrees points a +z part straight down.
glm::mat4 TurnAboutX(float degrees) {
    return glm::rotate(glm::mat4(1.0f), glm::radians(degrees), glm::vec3(1, 0, 0));
}

} // namespace

void AddWatermillFrame(ModelBuilder& builder) {
    // Post centres stand 0.06 outside the channel; with a half width of 0.035 their inner faces
    // clear the opening by 0.025.
    const float postX = kChannelHalf + 0.06f;
    for (const float side : {-1.0f, 1.0f}) {
        const float x = side * postX;
        // The post ends 0.04 above the axle's centre line, enough to bury the axle's 0.022 radius
        // in the wood. Its bottom face is left out because it stands on the wall.
        builder.AddBox({x - 0.035f, kWallTop, -0.05f}, {x + 0.035f, kWheelAxleY + 0.04f, 0.05f},
                       Palette::kWoodDark, Palette::kWood);
        // A cross brace so the post reads as carpentry rather than a stick.
        builder.AddBox({x - 0.04f, kWallTop, -0.12f}, {x + 0.04f, kWallTop + 0.035f, 0.12f}, Palette::kWood,
                       Palette::kWoodDark);
    }
    // The axle passes right through both posts and shows 0.015 beyond their outer faces (0.05 past
    // the centre, less 0.035).
    builder.AddBar({-postX - 0.05f, kWheelAxleY, 0.0f}, {postX + 0.05f, kWheelAxleY, 0.0f}, 0.022f, 6,
                   Palette::kIron);
}

std::shared_ptr<engine::Mesh> WatermillWheel() {
    ModelBuilder builder;
    constexpr int kRimSides = 12;
    // Two rims, each a ring of short planks.
    for (const float x : {-kWheelHalfWidth, kWheelHalfWidth}) {
        for (int i = 0; i < kRimSides; ++i) {
            // Dividing by the side count puts the last plank's end at a full turn, where the first
            // began, so the ring closes.
            const float a0 = glm::two_pi<float>() * static_cast<float>(i) / kRimSides;
            const float a1 = glm::two_pi<float>() * static_cast<float>(i + 1) / kRimSides;
            // The rim runs at 0.82 of the radius, so the paddle tips stand out beyond it.
            const glm::vec3 p0{x, std::sin(a0) * kWheelRadius * 0.82f, std::cos(a0) * kWheelRadius * 0.82f};
            const glm::vec3 p1{x, std::sin(a1) * kWheelRadius * 0.82f, std::cos(a1) * kWheelRadius * 0.82f};
            builder.AddBar(p0, p1, 0.018f, 4, Palette::kWoodDark);
        }
    }
    // Paddles from hub to rim, and the spokes that carry them.
    for (int i = 0; i < kPaddles; ++i) {
        // Eight paddles give steps of 45 degrees; number 2, at 90 degrees, points straight down at
        // rest.
        const float degrees = 360.0f * static_cast<float>(i) / kPaddles;
        builder.SetTransform(TurnAboutX(degrees));
        // Modelled once pointing along +z and turned into place by the transform. The bottom is
        // included because the wheel turns and shows both sides of each paddle.
        builder.AddBox({-kWheelHalfWidth - 0.015f, -0.012f, kWheelRadius * 0.45f},
                       {kWheelHalfWidth + 0.015f, 0.012f, kWheelRadius}, Palette::kWood, Palette::kWoodDark,
                       true);
        // The spoke starts at 0.04, inside the hub's 0.05 radius, and ends at half the wheel
        // radius, past the paddle's inner edge at 0.45, so neither joint leaves a gap.
        builder.AddBar({0.0f, 0.0f, 0.04f}, {0.0f, 0.0f, kWheelRadius * 0.5f}, 0.014f, 4, Palette::kWoodDark);
    }
    // The builder keeps the last paddle's 315 degree turn until it is changed; parts added after
    // this are meant unturned.
    builder.ResetTransform();
    builder.AddBar({-kWheelHalfWidth - 0.03f, 0.0f, 0.0f}, {kWheelHalfWidth + 0.03f, 0.0f, 0.0f}, 0.05f, 8,
                   Palette::kWoodDark);
    return builder.Build("Watermill Wheel");
}

void AddScrewBrackets(ModelBuilder& builder) {
    // Each bracket is centred at z = 0.445 from the middle, so the screw's core, which ends at
    // 0.45, finishes inside it.
    for (const float z : {-kScrewHalfLength - 0.015f, kScrewHalfLength + 0.015f}) {
        builder.AddBox({-kChannelHalf - 0.05f, kWallTop, z - 0.025f},
                       {-kChannelHalf + 0.01f, kScrewAxleY + 0.03f, z + 0.025f}, Palette::kBrassDark,
                       Palette::kBrassDark);
        builder.AddBox({kChannelHalf - 0.01f, kWallTop, z - 0.025f},
                       {kChannelHalf + 0.05f, kScrewAxleY + 0.03f, z + 0.025f}, Palette::kBrassDark,
                       Palette::kBrassDark);
        // The bar across the top starts 0.01 above the axle line, and the core's radius is 0.035,
        // so the core sinks into it and looks held.
        builder.AddBox({-kChannelHalf - 0.05f, kScrewAxleY + 0.01f, z - 0.02f},
                       {kChannelHalf + 0.05f, kScrewAxleY + 0.045f, z + 0.02f}, Palette::kBrass,
                       Palette::kBrassDark);
    }
}

std::shared_ptr<engine::Mesh> ScrewThread() {
    ModelBuilder builder;
    builder.AddBar({0.0f, 0.0f, -kScrewHalfLength - 0.02f}, {0.0f, 0.0f, kScrewHalfLength + 0.02f}, 0.035f, 8,
                   Palette::kBrassDark);
    // The flight: a ribbon winding along the core, seen from both sides.
    constexpr int kSteps = 60;
    // Smaller than the core's 0.035, so the ribbon's inner edge is hidden inside the core and no
    // gap shows along the join.
    const float innerRadius = 0.03f;
    // Point on the winding at a given step: 60 steps over 2.5 turns is 15 degrees each. Step 0
    // lies at z = -0.43 and step 60 at +0.43, which is why the loop may ask for i + 1.
    auto at = [&](int step, float radius) {
        const float t = static_cast<float>(step) / kSteps;
        const float angle = glm::two_pi<float>() * kScrewTurns * t;
        return glm::vec3(std::cos(angle) * radius, std::sin(angle) * radius,
                         -kScrewHalfLength + 2.0f * kScrewHalfLength * t);
    };
    for (int i = 0; i < kSteps; ++i) {
        const glm::vec3 a = at(i, innerRadius);
        const glm::vec3 b = at(i, kScrewRadius);
        const glm::vec3 c = at(i + 1, kScrewRadius);
        const glm::vec3 d = at(i + 1, innerRadius);
        // The ribbon twists, so each quad's direction is worked out from its own edges rather than
        // fixed.
        const glm::vec3 facing = glm::cross(b - a, d - a);
        const glm::vec4 shade =
            i % 2 == 0 ? Palette::kBrass : glm::mix(Palette::kBrass, Palette::kBrassDark, 0.35f);
        builder.AddQuad(a, b, c, d, facing, shade);
        // A face is seen from one side only, so the same corners are added again facing the other
        // way, in a darker shade.
        builder.AddQuad(a, b, c, d, -facing, glm::mix(Palette::kBrass, Palette::kBrassDark, 0.5f));
    }
    return builder.Build("Screw Thread");
}

void AddGeyserRocks(ModelBuilder& builder) {
    // The spout: a rough cone of stone with a dark vent.
    builder.AddCone({0.0f, kFloorY, 0.0f}, 0.11f, 0.05f, kSpoutTopY - kFloorY, 7, Palette::kRock);
    // Begins 0.004 below the spout's top and is 0.006 high, so its tip stands 0.002 proud instead
    // of lying level with the stone.
    builder.AddCone({0.0f, kSpoutTopY - 0.004f, 0.0f}, 0.045f, 0.0f, 0.006f, 7, Palette::kRockDark);
    builder.AddCone({0.06f, kFloorY, -0.07f}, 0.06f, 0.02f, 0.08f, 5, Palette::kRockDark);
    builder.AddCone({-0.07f, kFloorY, 0.05f}, 0.05f, 0.015f, 0.06f, 5, Palette::kRockDark);
    // Stones on the pool's rim, on the walls beside it.
    const glm::vec2 stones[] = {
        {0.36f, 0.25f}, {-0.35f, -0.28f}, {0.33f, -0.33f}, {-0.3f, 0.34f}, {0.41f, 0.02f}};
    for (size_t i = 0; i < std::size(stones); ++i) {
        // Radius repeats every three stones and height every two, so all five differ: the sizes
        // pair up as 0.045/0.05, 0.057/0.06, 0.069/0.05, 0.045/0.06 and 0.057/0.05.
        const float radius = 0.045f + 0.012f * static_cast<float>(i % 3);
        builder.AddCone({stones[i].x, kWallTop, stones[i].y}, radius, radius * 0.4f,
                        0.05f + 0.01f * static_cast<float>(i % 2), 5,
                        i % 2 == 0 ? Palette::kRock : Palette::kRockDark);
    }
}

std::shared_ptr<engine::Mesh> Spring() {
    ModelBuilder builder;
    // The cistern wall across the channel's far end, taller than the channel walls.
    builder.AddBeveledBox({-kTileHalf, kFloorY, -kTileHalf}, {kTileHalf, 0.40f, -0.33f}, 0.03f,
                          Palette::kRock, Palette::kRockDark);
    // The capstone sits on the wall's top at 0.40, set in by 0.05 at the sides and 0.02 at front
    // and back.
    builder.AddBeveledBox({-kTileHalf + 0.05f, 0.40f, -kTileHalf + 0.02f}, {kTileHalf - 0.05f, 0.44f, -0.35f},
                          0.015f, Palette::kStoneTop, Palette::kRockDark);
    // The spout the water pours from.
    builder.AddBar({0.0f, 0.28f, -0.34f}, {0.0f, 0.28f, -0.20f}, 0.05f, 8, Palette::kBrass);
    // A wider collar that overlaps the pipe's last 0.01 and so covers its end.
    builder.AddBar({0.0f, 0.28f, -0.21f}, {0.0f, 0.28f, -0.18f}, 0.062f, 8, Palette::kBrassDark);
    return builder.Build("Spring");
}

std::shared_ptr<engine::Mesh> Outlet() {
    ModelBuilder builder;
    // A grate over the drain at the channel's end.
    builder.AddBox({-kChannelHalf, kFloorY, -kTileHalf}, {kChannelHalf, kFloorY + 0.004f, -0.26f},
                   Palette::kIron, Palette::kIron);
    for (int i = 0; i < 4; ++i) {
        // Bars 0.024 wide every 0.05, leaving gaps of 0.026 through which the plate below shows.
        const float z = -kTileHalf + 0.03f + 0.05f * static_cast<float>(i);
        builder.AddBox({-kChannelHalf, kFloorY + 0.004f, z - 0.012f},
                       {kChannelHalf, kFloorY + 0.016f, z + 0.012f}, Palette::kStoneTop, Palette::kIron);
    }
    // The flag that marks the goal.
    const glm::vec3 foot{kChannelHalf + 0.14f, kWallTop, -0.32f};
    builder.AddBar(foot, foot + glm::vec3(0.0f, 0.42f, 0.0f), 0.012f, 5, Palette::kWoodDark);
    const glm::vec3 top = foot + glm::vec3(0.0f, 0.42f, 0.0f);
    // The pennant lies in a plane of constant x, 0.14 high at the pole and pointing towards +z. It
    // is added twice, facing +x and -x, or it would vanish from one side.
    builder.AddTriangle(top, top + glm::vec3(0.0f, -0.14f, 0.0f), top + glm::vec3(0.0f, -0.07f, 0.2f),
                        {1, 0, 0}, Palette::kFlag);
    builder.AddTriangle(top, top + glm::vec3(0.0f, -0.14f, 0.0f), top + glm::vec3(0.0f, -0.07f, 0.2f),
                        {-1, 0, 0}, Palette::kFlag);
    return builder.Build("Outlet");
}

std::shared_ptr<engine::Sprite> GroundShadow() {
    constexpr int kSize = 64;
    // Makes the 64 pixels span 1.12 units, so the shadow reaches a little past a one-unit cell.
    constexpr float kPixelsPerUnit = kSize / 1.12f;
    std::vector<uint8_t> pixels(static_cast<size_t>(kSize * kSize * 4));
    for (int y = 0; y < kSize; ++y)
        for (int x = 0; x < kSize; ++x) {
            // A rounded square: the distance to a smaller square, fading over the rim.
            const float dx = std::max(std::abs((x + 0.5f) / kSize - 0.5f) - 0.30f, 0.0f);
            const float dy = std::max(std::abs((y + 0.5f) / kSize - 0.5f) - 0.30f, 0.0f);
            // Full strength up to 0.30 from the centre on each axis, then fading over 0.2, so it
            // reaches zero exactly at the image's edge (0.5). In the corners the distance exceeds
            // 0.2 and the clamp holds the result at 0.
            const float fade = std::clamp(1.0f - std::sqrt(dx * dx + dy * dy) / 0.2f, 0.0f, 1.0f);
            const size_t at = static_cast<size_t>((y * kSize + x) * 4);
            // The colour is the same in every pixel, even fully transparent ones; only alpha
            // shapes the shadow.
            pixels[at + 0] = 40;
            pixels[at + 1] = 32;
            pixels[at + 2] = 24;
            // Squaring eases the fade out towards the rim: alpha is 150 in the middle and 37 where
            // fade is one half.
            pixels[at + 3] = static_cast<uint8_t>(fade * fade * 150.0f);
        }
    auto texture = std::make_shared<engine::Texture>(kSize, kSize, std::move(pixels));
    return engine::Sprite::Create(std::move(texture), kPixelsPerUnit, glm::vec2(0.5f), "Ground Shadow");
}

std::shared_ptr<engine::Mesh> Ground(glm::vec2 size) {
    ModelBuilder builder;
    // Centred on the origin; the vector's y is the extent along z. The underside is left out.
    builder.AddBox({-size.x * 0.5f, -0.2f, -size.y * 0.5f}, {size.x * 0.5f, 0.0f, size.y * 0.5f},
                   Palette::kGrass, Palette::kGrassDark);
    return builder.Build("Ground");
}

std::shared_ptr<engine::Mesh> Plinth(glm::vec2 min, glm::vec2 max, float depth) {
    ModelBuilder builder;
    // The bevel cuts into the given rectangle, so the flat top ends 0.06 inside `min` and `max` on
    // every side; `depth` has to be more than 0.06 to leave upright sides.
    builder.AddBeveledBox({min.x, -depth, min.y}, {max.x, 0.0f, max.y}, 0.06f, Palette::kPlinthTop,
                          Palette::kPlinthSide);
    return builder.Build("Plinth");
}

} // namespace rivulet::game::ModelsDecor
