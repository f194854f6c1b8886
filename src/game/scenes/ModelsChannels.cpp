#include "game/scenes/ModelsChannels.h"

#include "game/scenes/ModelBuilder.h"
#include "game/scenes/Palette.h"
#include "game/scenes/PieceGeometry.h"

#include <cmath>

namespace rivulet::game::ModelsChannels {
namespace {

using namespace PieceGeometry;

struct Colors {
    glm::vec4 top;
    glm::vec4 side;
    glm::vec4 floor;
    glm::vec4 slab;
};

Colors ColorsOf(Look look) {
    if (look == Look::Stone)
        return {Palette::kStoneTop, Palette::kStoneSide, Palette::kStoneFloor, Palette::kStoneSlab};
    return {Palette::kSandTop, Palette::kSandSide, Palette::kSandFloor, Palette::kSandSlab};
}

enum Open : unsigned { PlusZ = 1, PlusX = 2, MinusZ = 4, MinusX = 8 };

// The slab, and the floor strips that carry each open side's channel to the cell edge.
void AddSlab(ModelBuilder& builder, const Colors& colors, unsigned open) {
    builder.AddBox({-kTileHalf, 0.0f, -kTileHalf}, {kTileHalf, kFloorY, kTileHalf}, colors.floor,
                   colors.slab);
    const float h = kChannelHalf;
    if (open & PlusZ)
        builder.AddBox({-h, 0.0f, kTileHalf}, {h, kFloorY, kHalfCell}, colors.floor, colors.slab);
    if (open & MinusZ)
        builder.AddBox({-h, 0.0f, -kHalfCell}, {h, kFloorY, -kTileHalf}, colors.floor, colors.slab);
    if (open & PlusX)
        builder.AddBox({kTileHalf, 0.0f, -h}, {kHalfCell, kFloorY, h}, colors.floor, colors.slab);
    if (open & MinusX)
        builder.AddBox({-kHalfCell, 0.0f, -h}, {-kTileHalf, kFloorY, h}, colors.floor, colors.slab);
}

void AddWall(ModelBuilder& builder, const Colors& colors, float x0, float z0, float x1, float z1) {
    builder.AddBeveledBox({x0, kFloorY, z0}, {x1, kWallTop, z1}, kWallBevel, colors.top, colors.side);
}

void AddWall(ModelBuilder& builder, const Colors& colors, const ModelBuilder::Outline& outline) {
    builder.AddExtrusion(outline, kFloorY, kWallTop, colors.top, colors.side);
}

// Bolted down: a brass rivet near each corner of the tile.
void AddRivets(ModelBuilder& builder) {
    constexpr float kAt = 0.40f;
    for (const float x : {-kAt, kAt})
        for (const float z : {-kAt, kAt}) {
            builder.AddCone({x, kWallTop, z}, 0.035f, 0.022f, 0.022f, 6, Palette::kRivet);
        }
}

// Where a circle of `radius` around `centre` crosses the line x = `x` (the crossing with the
// larger or smaller z, as asked).
float CrossingZ(glm::vec2 centre, float radius, float x, bool upper) {
    const float dz = std::sqrt(radius * radius - (x - centre.x) * (x - centre.x));
    return upper ? centre.y + dz : centre.y - dz;
}

// In 0..360, so that arcs between two angles never wrap.
float AngleOf(glm::vec2 centre, glm::vec2 point) {
    const float degrees = glm::degrees(std::atan2(point.y - centre.y, point.x - centre.x));
    return degrees < 0.0f ? degrees + 360.0f : degrees;
}

} // namespace

void AddStraight(ModelBuilder& builder, Look look) {
    const Colors colors = ColorsOf(look);
    AddSlab(builder, colors, PlusZ | MinusZ);
    AddWall(builder, colors, -kTileHalf, -kTileHalf, -kChannelHalf, kTileHalf);
    AddWall(builder, colors, kChannelHalf, -kTileHalf, kTileHalf, kTileHalf);
    if (look == Look::Stone) AddRivets(builder);
}

void AddCorner(ModelBuilder& builder, Look look) {
    const Colors colors = ColorsOf(look);
    AddSlab(builder, colors, PlusZ | PlusX);
    // The bend turns around the tile corner between the two open sides.
    const glm::vec2 centre{kHalfCell, kHalfCell};
    const float innerRadius = kBendRadius - kChannelHalf;
    const float outerRadius = kBendRadius + kChannelHalf;
    constexpr int kSteps = 8;

    // Inside the bend: a quarter disc, cut by the tile's edges.
    const glm::vec2 innerOnX{kTileHalf, CrossingZ(centre, innerRadius, kTileHalf, false)};
    const glm::vec2 innerOnZ{CrossingZ({centre.y, centre.x}, innerRadius, kTileHalf, false), kTileHalf};
    ModelBuilder::Outline inner{{kTileHalf, kTileHalf}};
    for (glm::vec2 point :
         ArcPoints(centre, innerRadius, AngleOf(centre, innerOnX), AngleOf(centre, innerOnZ), kSteps))
        inner.push_back(point);
    AddWall(builder, colors, inner);

    // Outside the bend: the rest of the tile, fanned from its far corner.
    const glm::vec2 outerOnX{kTileHalf, CrossingZ(centre, outerRadius, kTileHalf, false)};
    const glm::vec2 outerOnZ{CrossingZ({centre.y, centre.x}, outerRadius, kTileHalf, false), kTileHalf};
    ModelBuilder::Outline outer{{-kTileHalf, -kTileHalf}, {kTileHalf, -kTileHalf}};
    for (glm::vec2 point :
         ArcPoints(centre, outerRadius, AngleOf(centre, outerOnX), AngleOf(centre, outerOnZ), kSteps * 2))
        outer.push_back(point);
    outer.emplace_back(-kTileHalf, kTileHalf);
    AddWall(builder, colors, outer);
    if (look == Look::Stone) AddRivets(builder);
}

void AddTee(ModelBuilder& builder, Look look) {
    const Colors colors = ColorsOf(look);
    AddSlab(builder, colors, PlusZ | PlusX | MinusX);
    AddWall(builder, colors, -kTileHalf, -kTileHalf, kTileHalf, -kChannelHalf);
    AddWall(builder, colors, -kTileHalf, kChannelHalf, -kChannelHalf, kTileHalf);
    AddWall(builder, colors, kChannelHalf, kChannelHalf, kTileHalf, kTileHalf);
    if (look == Look::Stone) AddRivets(builder);
}

void AddBasin(ModelBuilder& builder) {
    const Colors colors = ColorsOf(Look::Sand);
    AddSlab(builder, colors, PlusZ | MinusZ);
    // Four walls, one per quarter, each cut round by the pool and fanned from its tile corner.
    constexpr int kSteps = 6;
    const glm::vec2 centre{0.0f, 0.0f};
    const float poolEdgeZ = CrossingZ(centre, kBasinRadius, kChannelHalf, true);
    for (const float sx : {-1.0f, 1.0f})
        for (const float sz : {-1.0f, 1.0f}) {
            // From where the pool meets the channel's side round to the pool's widest point.
            const float from = glm::degrees(std::atan2(sz * poolEdgeZ, sx * kChannelHalf));
            const float to = sx > 0.0f ? 0.0f : (sz > 0.0f ? 180.0f : -180.0f);
            ModelBuilder::Outline wall{{sx * kTileHalf, sz * kTileHalf}, {sx * kChannelHalf, sz * kTileHalf}};
            for (glm::vec2 point : ArcPoints(centre, kBasinRadius, from, to, kSteps))
                wall.push_back(point);
            wall.emplace_back(sx * kTileHalf, 0.0f);
            AddWall(builder, colors, wall);
        }
}

std::shared_ptr<engine::Mesh> Straight(Look look) {
    ModelBuilder builder;
    AddStraight(builder, look);
    return builder.Build(look == Look::Stone ? "Channel Straight Fixed" : "Channel Straight");
}

std::shared_ptr<engine::Mesh> Corner(Look look) {
    ModelBuilder builder;
    AddCorner(builder, look);
    return builder.Build(look == Look::Stone ? "Channel Corner Fixed" : "Channel Corner");
}

std::shared_ptr<engine::Mesh> Tee(Look look) {
    ModelBuilder builder;
    AddTee(builder, look);
    return builder.Build(look == Look::Stone ? "Channel Tee Fixed" : "Channel Tee");
}

} // namespace rivulet::game::ModelsChannels
