/*
 * Turns an EnvironmentPlan into the objects that stand around a level's board. BuildTree runs the
 * Add functions in a fixed order, and they pour coloured faces into five Groups, one per material,
 * sorted by ground tile; Groups::Finish then makes the mesh objects. Moving things (pond water,
 * mill sails, birds) get objects and animation clips of their own, and sheep get spawners. One
 * random generator, seeded from chapter and level, passes through the steps, so their order
 * decides how everything looks. Register offers the result as one template per level, and Build
 * makes it directly from a plan or record.
 */
#include "game/scenes/LevelEnvironments.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/core/Template.h"
#include "engine/render/Animation.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "game/camera/StockView.h"
#include "game/core/RecordNames.h"
#include "game/flow/LevelLoader.h"
#include "game/scenery/AnimatedEnvironment.h"
#include "game/scenery/ArcwayEnvironment.h"
#include "game/scenery/ArcwayMaterialAdjuster.h"
#include "game/scenery/LevelEnvironmentScript.h"
#include "game/scenery/Pasture.h"
#include "game/scenery/SeasonalDecorations.h"
#include "game/scenery/SeasonsManager.h"
#include "game/scenery/TemplateSpawner.h"
#include "game/scenes/BoardMaterials.h"
#include "game/scenes/EnvironmentPlan.h"
#include "game/scenes/LevelScene.h"
#include "game/scenes/LevelStandIn.h"
#include "game/scenes/Palette.h"
#include "game/scenes/PieceGeometry.h"
#include "game/scenes/SceneryKit.h"
#include "game/scenes/SceneryMaterials.h"
#include "game/scenes/ShapeTemplates.h"
#include "game/scenes/SheepTemplate.h"
#include "game/water_view/MeshOptimizer.h"

#include <array>
#include <cmath>
#include <glm/gtc/constants.hpp>
#include <map>
#include <optional>

namespace rivulet::game::LevelEnvironments {
namespace {

// Sections: groups of merged parts, the ground, water, the pieces of the plan, animations,
// the tree, registration.

using engine::GameObject;
using engine::Transform;
using Look = ChapterMenuLandscape::Look;

// The spacing of the terrain's grid points in world units. AddTerrain also uses it as the margin
// for leaving out cells under the plinth.
constexpr float kTerrainStep = 1.3f;
// The terrain lies a hair above the level's plain ground, which it covers.
constexpr float kTerrainLift = 0.004f;
// The zero alpha is a placeholder: AddShadow sets the alpha of both the core and the rim before
// using the colour.
constexpr glm::vec4 kShadowColour{0.16f, 0.17f, 0.28f, 0.0f};
constexpr float kShadowAlpha = 0.2f;
constexpr glm::vec4 kMillWalls{0.97f, 0.92f, 0.82f, 1.0f};
constexpr glm::vec4 kMillRoof{0.80f, 0.47f, 0.38f, 1.0f};
constexpr glm::vec4 kSailCloth{0.99f, 0.96f, 0.90f, 1.0f};

// ---- groups of merged parts ----

// The static parts of one material. They are gathered by tiles of the ground, each tile
// under an object of its own whose MeshOptimizer merges its parts when the level starts: a
// tile off the screen is not drawn at all, and a redraw of a small part of the picture (a
// sheep walking) draws only the tiles under it. Parts are kept by name within a tile, so
// pieces of a kind go into one part.
class Group {
public:
    // The side of a square tile in world units. A thing belongs wholly to the tile of the point
    // given to Part, even where its faces reach over the edge.
    static constexpr float kTile = 4.0f;

    // Only tiles near the board take its shadows (`receiveShadows`): nothing else casts any,
    // and the shadow's look-up is the dearest part of drawing a pixel.
    Group(const char* name, Transform& parent, std::shared_ptr<engine::Material> material,
          bool receiveShadows, const EnvironmentSite& site, std::optional<glm::vec3> seenAlong)
        : name_(name), material_(std::move(material)), receiveShadows_(receiveShadows), site_(site),
          seenAlong_(material_->Cull() == engine::CullMode::Back ? seenAlong : std::nullopt) {
        // The viewing direction was kept above only for a material that culls back faces. Any
        // other material shows both sides, so dropping the faces turned away would leave holes in
        // the picture.
        object_ = GameObject::Create(name, &parent);
    }

    // The part of that name in the tile of `at`, below `under` (the group itself by default).
    LowPoly& Part(const std::string& name, glm::vec3 at, Transform* under = nullptr) {
        // Rounds down rather than towards zero: x = -0.5 gives tile -1 and x = 0.5 gives tile 0. A
        // plain cast would put both in tile 0 and make the tiles along the axes twice as wide.
        const glm::ivec2 tile{static_cast<int>(std::floor(at.x / kTile)),
                              static_cast<int>(std::floor(at.z / kTile))};
        // The parent is part of the key, so parts below a seasonal holder never share a tile
        // object with the group's own. Both maps keep their elements in place, so a returned
        // reference stays good while more parts are added.
        return tiles_[{under ? under : &object_->transform, tile.x, tile.y}][name];
    }

    // An object below the group that holds parts of its own (the seasons' decorations).
    template <class T> GameObject* Holder(const char* name) {
        // The holder's transform is meant to be passed to Part as `under`; Finish then hangs the
        // tiles below it, so they belong to the object that carries the component.
        GameObject* holder = GameObject::Create(name, &object_->transform);
        holder->AddComponent<T>();
        return holder;
    }

    // Makes the tiles, and an object for every part that has faces.
    void Finish() {
        // Runs after the last face has been added, since faces added later would reach no object.
        // Turned-away faces are dropped before the test for emptiness, so a part that loses all
        // its faces makes no object, and a tile is only made for its first part that still has
        // some.
        for (auto& [key, parts] : tiles_) {
            GameObject* tile = nullptr;
            for (auto& [name, mesh] : parts) {
                if (seenAlong_) mesh.DropFacesTurnedFrom(*seenAlong_);
                if (mesh.Empty()) continue;
                if (!tile) tile = MakeTile(key);
                GameObject* object = GameObject::Create(name, &tile->transform);
                object->AddComponent<engine::MeshFilter>()->SetSharedMesh(mesh.Finish(name));
                Dress(*object->AddComponent<engine::MeshRenderer>(), NearBoard(key));
            }
        }
    }

private:
    // Orders tiles by parent address, then x, then z. Addresses differ between runs, so nothing
    // may depend on the order in which tiles under different parents are made.
    struct TileKey {
        Transform* under;
        int x, z;
        auto operator<=>(const TileKey&) const = default;
    };

    // The tile has a filter without a mesh and a renderer dressed like its parts', ready for the
    // merged mesh that MeshOptimizer makes.
    GameObject* MakeTile(const TileKey& key) {
        GameObject* tile =
            GameObject::Create(name_ + " " + std::to_string(key.x) + "," + std::to_string(key.z), key.under);
        tile->AddComponent<engine::MeshFilter>();
        Dress(*tile->AddComponent<engine::MeshRenderer>(), NearBoard(key));
        // The tile's parts are made below it before anything wakes.
        tile->AddComponent<MeshOptimizer>()->dropParts = true;
        return tile;
    }

    // Tests whether the tile overlaps the plinth's rectangle grown by the reach on each side. With
    // a plinth from x = -3 to 3 the grown range is -4.5 to 4.5: tile 1 (4 to 8) is near in x, tile
    // 2 (8 to 12) is not. Both axes must overlap.
    bool NearBoard(const TileKey& key) const {
        constexpr float kShadowReach = 1.5f;
        const glm::vec2 low{static_cast<float>(key.x) * kTile, static_cast<float>(key.z) * kTile};
        const glm::vec2 high = low + glm::vec2(kTile);
        return low.x < site_.max.x + kShadowReach && high.x > site_.min.x - kShadowReach &&
               low.y < site_.max.y + kShadowReach && high.y > site_.min.y - kShadowReach;
    }

    // A tile and its parts go through the same settings, so the merged picture matches the
    // separate parts. Shadows are received only if the group wants them and the tile is near the
    // board.
    void Dress(engine::MeshRenderer& renderer, bool nearBoard) const {
        renderer.SetSharedMaterial(material_);
        renderer.SetCastShadows(false);
        renderer.SetReceiveShadows(receiveShadows_ && nearBoard);
    }

    std::string name_;
    GameObject* object_ = nullptr;
    std::shared_ptr<engine::Material> material_;
    bool receiveShadows_;
    // A reference into the plan, which therefore has to outlive the group.
    const EnvironmentSite& site_;
    // The one way the camera looks at the parts, when it never turns. The parts are made where
    // they stand in the world: the surroundings are never moved or turned.
    std::optional<glm::vec3> seenAlong_;
    // The faces gathered so far: by tile, then by part name. Finish turns them into objects.
    std::map<TileKey, std::map<std::string, LowPoly>> tiles_;
};

// One group per material. Only the ground and the scenery take the board's shadows; water, soft
// shadows and glow do without. BuildTree fills the groups and then calls Finish once for all of
// them.
struct Groups {
    Groups(Transform& root, const EnvironmentSite& site, std::optional<glm::vec3> seenAlong)
        : ground("Ground", root, SceneryMaterials::Ground(), true, site, seenAlong),
          scenery("Scenery", root, SceneryMaterials::Scenery(), true, site, seenAlong),
          water("Water", root, BoardMaterials::Water(), false, site, seenAlong),
          shadows("Shadows", root, SceneryMaterials::Shadow(), false, site, seenAlong),
          glow("Glow", root, SceneryMaterials::Glow(), false, site, seenAlong) {}

    void Finish() {
        for (Group* group : {&ground, &scenery, &water, &shadows, &glow})
            group->Finish();
    }

    Group ground;
    Group scenery;
    Group water;
    Group shadows;
    Group glow;
};

// ---- the ground ----

// Gentle rises away from the board, flat where things stand on the ground.
class Relief {
public:
    // Draws two numbers from the shared generator for the phases of the waves, so where it is
    // constructed among the other steps affects everything made later. It keeps a reference to the
    // plan.
    Relief(const EnvironmentPlan& plan, engine::Random& random)
        : plan_(plan), phase_{random.Range(0.0f, 6.0f), random.Range(0.0f, 6.0f)} {}

    // The height relative to the level ground. The rise is 0 up to 3 units from the plinth and
    // full from 6.5, and the wave is brought into 0 to 1, so hills reach at most 0.2. At distance
    // 4.75 with a wave of 0, away from other features, the result is 0.5 * 0.2 * 0.5 = 0.05. The
    // stream and lagoon depths are subtracted unscaled, so they also cut into flat ground.
    float HeightAt(glm::vec2 point) const {
        const float distance = plan_.site.DistanceFromBoard(point);
        float rise = glm::smoothstep(3.0f, 6.5f, distance);
        if (plan_.pasture)
            rise *= Flatten(point, glm::vec2(plan_.pasture->centre.x, plan_.pasture->centre.z), 2.4f);
        if (plan_.windmill) rise *= Flatten(point, glm::vec2(plan_.windmill->x, plan_.windmill->z), 1.6f);
        const float wave = std::sin(point.x * 0.55f + phase_.x) * std::sin(point.y * 0.47f + phase_.y);
        return rise * 0.2f * (wave * 0.5f + 0.5f) - StreamDepth(point) - LagoonDepth(point);
    }

    // How far below the ground the stream's bed lies here.
    float StreamDepth(glm::vec2 point) const {
        // Full depth of 0.12 across the middle 60 percent of the width, fading out 0.3 past the
        // water's edge. With a half width of 0.5 the bed is flat up to 0.3 from the middle, 0.06
        // deep at 0.55, and level with the ground at 0.8.
        if (!plan_.stream) return 0.0f;
        const float away = DistanceToStream(point);
        return 0.12f *
               (1.0f - glm::smoothstep(plan_.stream->halfWidth * 0.6f, plan_.stream->halfWidth + 0.3f, away));
    }

    // The shortest distance to the stream's middle line, taken over its segments. The plan must
    // have a stream, so callers test for one first. Neighbouring points must differ, because the
    // squared length of the span is a divisor.
    float DistanceToStream(glm::vec2 point) const {
        float nearest = 1e9f;
        const std::vector<glm::vec3>& points = plan_.stream->points;
        for (size_t i = 1; i < points.size(); ++i) {
            const glm::vec2 a{points[i - 1].x, points[i - 1].z};
            const glm::vec2 b{points[i].x, points[i].z};
            const glm::vec2 span = b - a;
            // How far along the segment the closest spot lies, from 0 at `a` to 1 at `b`. Clamping
            // makes points beyond an end measure to that end instead of to the endless line.
            const float t = std::clamp(glm::dot(point - a, span) / glm::dot(span, span), 0.0f, 1.0f);
            nearest = std::min(nearest, glm::distance(point, a + span * t));
        }
        return nearest;
    }

    // How far past the shore a point lies (0 on the board's side).
    float PastShore(glm::vec2 point) const {
        // The water lies on whichever side of the shore the board's centre is not. With the centre
        // at 0 and the shore at 7, x = 8.5 is 1.5 past it and x = 6 gives 0; with the shore at -7,
        // x = -8.5 is 1.5 past it.
        if (!plan_.shoreX) return 0.0f;
        const bool waterRight = *plan_.shoreX > plan_.site.Centre().x;
        return std::max(waterRight ? point.x - *plan_.shoreX : *plan_.shoreX - point.x, 0.0f);
    }

    // Reaches its full 0.28 at 1.6 past the shore. That is more than the highest rise of 0.2, so
    // from there on the bed stays below the lagoon's surface, which AddLagoon puts 0.05 under the
    // ground.
    float LagoonDepth(glm::vec2 point) const { return 0.28f * glm::smoothstep(0.0f, 1.6f, PastShore(point)); }

private:
    // A factor for the rise: 0 within `radius` of the centre, growing to 1 over the next 1.5
    // units, so a feature stands on level ground without a step around it.
    static float Flatten(glm::vec2 point, glm::vec2 centre, float radius) {
        return glm::smoothstep(radius, radius + 1.5f, glm::distance(point, centre));
    }

    const EnvironmentPlan& plan_;
    glm::vec2 phase_;
};

// The colour of one terrain face, sampled at its middle. Later rules win: the base with patches,
// then the earth along the stream, then the sand of the shore. It draws exactly one random number
// whichever rule applies, so the colouring rules can change without shifting the numbers drawn
// after it.
glm::vec4 GroundColour(const EnvironmentPlan& plan, const Relief& relief, glm::vec2 point,
                       engine::Random& random) {
    const EnvironmentTheme& theme = *plan.theme;
    const float patch = std::sin(point.x * 0.31f + 1.7f) * std::cos(point.y * 0.37f - 0.4f) +
                        0.5f * std::sin(point.x * 0.83f - point.y * 0.61f);
    // The level's ground is a paler, softer cousin of the island's, so the board stands out.
    const glm::vec4 base = glm::mix(theme.look.ground, glm::vec4(1.0f), 0.14f);
    const glm::vec4 patchTone = glm::mix(theme.groundPatch, glm::vec4(1.0f), 0.1f);
    // The patch value runs between -1.5 and 1.5; smoothstep cuts it to 0 to 1, so negative areas
    // keep the plain base and the second tone never makes up more than 60 percent.
    glm::vec4 colour = glm::mix(base, patchTone, 0.6f * glm::smoothstep(0.0f, 1.0f, patch));
    if (plan.stream && relief.DistanceToStream(point) < plan.stream->halfWidth + 0.4f)
        colour = glm::mix(theme.look.earth, theme.look.ground, 0.35f);
    if (plan.shoreX) {
        const float past = relief.PastShore(point);
        constexpr glm::vec4 kSand{0.95f, 0.88f, 0.68f, 1.0f};
        // The sand begins 0.9 before the shore line on the board's side, where `past` is 0 and the
        // colour is pure sand. Under water it turns to earth between 0.5 and 1.8 past the shore,
        // half and half at 1.15.
        const float shore = std::abs(point.x - *plan.shoreX);
        if (past > 0.0f || shore < 0.9f)
            colour = glm::mix(kSand, theme.look.earth, glm::smoothstep(0.5f, 1.8f, past));
    }
    return Shade(colour, random.Range(0.985f, 1.015f));
}

// Lays a grid of points over the ground, lifts them by the relief, and joins each cell with two
// triangles of separate colours. The points are all made first, so neighbouring cells share their
// moved corners and no gaps open between them.
void AddTerrain(const EnvironmentPlan& plan, const Relief& relief, Group& ground, engine::Random& random) {
    const glm::vec2 from = plan.groundMin - glm::vec2(2.0f);
    const glm::vec2 to = plan.groundMax + glm::vec2(2.0f);
    // Rounded up so that the grid reaches at least as far as `to`: a width of 30 takes 24 columns,
    // which cover 31.2.
    const int columns = static_cast<int>(std::ceil((to.x - from.x) / kTerrainStep));
    const int rows = static_cast<int>(std::ceil((to.y - from.y) / kTerrainStep));
    const float base = EnvironmentGroundY() + kTerrainLift;
    std::vector<glm::vec3> points(static_cast<size_t>((columns + 1) * (rows + 1)));
    for (int row = 0; row <= rows; ++row)
        for (int column = 0; column <= columns; ++column) {
            // Points on the outer edge keep their place, so the outline stays straight, and so do
            // points within 1 unit of the plinth. The height is taken after the move, at the
            // point's final place.
            glm::vec2 point =
                from + glm::vec2(static_cast<float>(column), static_cast<float>(row)) * kTerrainStep;
            // Inner points wander a little, so the facets do not read as a grid.
            if (column > 0 && row > 0 && column < columns && row < rows &&
                plan.site.DistanceFromBoard(point) > 1.0f)
                point += glm::vec2(random.Range(-0.35f, 0.35f), random.Range(-0.35f, 0.35f));
            points[static_cast<size_t>(row * (columns + 1) + column)] =
                glm::vec3(point.x, base + relief.HeightAt(point), point.y);
        }
    const auto at = [&](int column, int row) {
        return points[static_cast<size_t>(row * (columns + 1) + column)];
    };
    for (int row = 0; row < rows; ++row)
        for (int column = 0; column < columns; ++column) {
            const glm::vec3 a = at(column, row);
            const glm::vec3 b = at(column + 1, row);
            const glm::vec3 c = at(column + 1, row + 1);
            const glm::vec3 d = at(column, row + 1);
            // For the cells left out below, the corners never wander, since they lie under the
            // plinth. They are 0.65 from the middle on each axis, and the middle is more than 1.3
            // inside the edge, so the whole cell is covered.
            const glm::vec2 middle = glm::vec2(a.x + c.x, a.z + c.z) * 0.5f;
            // Hidden under the plinth.
            if (middle.x > plan.site.min.x + kTerrainStep && middle.x < plan.site.max.x - kTerrainStep &&
                middle.y > plan.site.min.y + kTerrainStep && middle.y < plan.site.max.y - kTerrainStep)
                continue;
            // A point beneath the cell, given to both triangles to tell their upper side from
            // their lower one. Part uses only its x and z, so the depth does not affect the choice
            // of tile.
            const glm::vec3 below{middle.x, a.y - 5.0f, middle.y};
            LowPoly& mesh = ground.Part("Terrain", below);
            mesh.Triangle(
                a, b, c,
                GroundColour(plan, relief, {(a.x + b.x + c.x) / 3.0f, (a.z + b.z + c.z) / 3.0f}, random),
                below);
            mesh.Triangle(
                a, c, d,
                GroundColour(plan, relief, {(a.x + c.x + d.x) / 3.0f, (a.z + c.z + d.z) / 3.0f}, random),
                below);
        }
}

// A soft dark spot on the ground, stretched away from the sun.
void AddShadow(Group& shadows, glm::vec3 at, float radius, float height) {
    // Worked out once, as the sun's angles are constant: the direction shadows fall on the ground,
    // with a length equal to the shadow of a thing one unit tall. A light direction with y = -0.8
    // gives 0.6 / 0.8 = 0.75. The sun must shine downwards and not straight down, or the division
    // or the normalizing fails.
    static const glm::vec2 away = [] {
        const glm::vec3 light =
            engine::Transform::FromEuler(LevelScene::kSunAngles) * glm::vec3(0.0f, 0.0f, 1.0f);
        return glm::normalize(glm::vec2(light.x, light.z)) * (std::sqrt(1.0f - light.y * light.y) / -light.y);
    }();
    LowPoly& mesh = shadows.Part("Soft shadows", at);
    constexpr int kSides = 8;
    // The spot moves and grows with the height of the thing. With away.x = 0.6 and a height of 2,
    // the centre shifts by 0.36 and the spot becomes 1.3 times as long in x. The lift of 0.012
    // keeps it from lying in the same plane as level ground.
    const glm::vec3 centre = at + glm::vec3(away.x * height * 0.3f, 0.012f, away.y * height * 0.3f);
    const glm::vec3 stretch{1.0f + std::abs(away.x) * height * 0.25f, 1.0f,
                            1.0f + std::abs(away.y) * height * 0.25f};
    glm::vec4 core = kShadowColour;
    core.w = kShadowAlpha;
    glm::vec4 rim = kShadowColour;
    // Each of the eight sectors is a triangle out to 0.6 of the radius at alpha 0.2 and a quad
    // from there to the edge at alpha 0.09.
    for (int i = 0; i < kSides; ++i) {
        const glm::vec3 d0 = LowPoly::Around(i, kSides, 0.0f) * stretch * radius;
        const glm::vec3 d1 = LowPoly::Around(i + 1, kSides, 0.0f) * stretch * radius;
        mesh.Triangle(centre, centre + d0 * 0.6f, centre + d1 * 0.6f, core, centre - glm::vec3(0, 1, 0));
        // The edge fades out: each face has one colour, so the rim is a lighter ring.
        rim.w = kShadowAlpha * 0.45f;
        mesh.Quad(centre + d0 * 0.6f, centre + d1 * 0.6f, centre + d1, centre + d0, rim,
                  centre - glm::vec3(0, 1, 0));
    }
}

// ---- water ----

glm::vec4 WaterColour(const Look& look, float alpha) {
    glm::vec4 colour = glm::mix(Palette::kWater, look.water, 0.35f);
    // The mix has blended the two alphas as well, so the wanted one is set afterwards.
    colour.w = alpha;
    return colour;
}

// Draws the water as a flat ribbon along the course. The bed beneath it is the hollow that
// Relief::StreamDepth cuts into the terrain, so the ribbon's height and that depth belong
// together.
void AddStream(const EnvironmentPlan& plan, Groups& groups, const Look& look) {
    if (!plan.stream) return;
    const StreamCourse& stream = *plan.stream;
    // A ribbon just over the level ground; neighbouring pieces share their edges, so the
    // water runs on without seams round the bends.
    const float y = EnvironmentGroundY() + kTerrainLift + 0.008f;
    const std::vector<glm::vec3>& points = stream.points;
    // Half the ribbon's width, square to the line between the point's two neighbours, which halves
    // the bend at a corner. At the first and last point the index is held in range, so the single
    // segment there sets the direction.
    const auto sideAt = [&](size_t i) {
        const glm::vec3 along = points[std::min(i + 1, points.size() - 1)] - points[i > 0 ? i - 1 : 0];
        return glm::normalize(glm::cross(along, glm::vec3(0, 1, 0))) * stream.halfWidth;
    };
    for (size_t i = 1; i < points.size(); ++i) {
        const glm::vec3 a{points[i - 1].x, y, points[i - 1].z};
        const glm::vec3 b{points[i].x, y, points[i].z};
        const glm::vec3 sideA = sideAt(i - 1);
        const glm::vec3 sideB = sideAt(i);
        // Pieces alternate between two alphas, which gives the water a faint banding along its
        // length.
        groups.water.Part("Stream", a)
            .Quad(a - sideA, a + sideA, b + sideB, b - sideB, WaterColour(look, i % 2 ? 0.82f : 0.86f),
                  a - glm::vec3(0, 1, 0));
    }
    // The bridge is given the stream's full width plus 0.7, so a stream with a half width of 0.5
    // gets 1.7, leaving 0.35 on each bank.
    if (stream.bridge)
        SceneryKit::AddBridge(groups.scenery.Part("Bridge", *stream.bridge), *stream.bridge,
                              stream.halfWidth * 2.0f + 0.7f, stream.bridgeTurn, Palette::kWood);
}

// Covers the far side of the shore with flat water from the shore line to 2 units past the
// ground's extent, the same margin AddTerrain gives the terrain.
void AddLagoon(const EnvironmentPlan& plan, Groups& groups, const Look& look) {
    if (!plan.shoreX) return;
    const bool waterRight = *plan.shoreX > plan.site.Centre().x;
    const float y = EnvironmentGroundY() - 0.05f;
    // The water begins slightly past the shore, where the sand is still above it. Without any
    // rise, the bed sinks below the surface about 0.45 past the shore, so the visible waterline is
    // where the two cross, not the straight edge of the strip.
    const float from = *plan.shoreX + (waterRight ? 0.35f : -0.35f);
    const float to = waterRight ? plan.groundMax.x + 2.0f : plan.groundMin.x - 2.0f;
    // Strips along the shore, the farther ones a deeper blue.
    constexpr int kStrips = 6;
    for (int i = 0; i < kStrips; ++i) {
        const float x0 = from + (to - from) * static_cast<float>(i) / kStrips;
        const float x1 = from + (to - from) * static_cast<float>(i + 1) / kStrips;
        // The share of the deeper blue is i / 6, so it runs from 0 in the nearest strip to 5/6 in
        // the farthest. The alpha grows with it, from 0.7 to about 0.88.
        const glm::vec4 colour = glm::mix(WaterColour(look, 0.7f), glm::vec4(0.22f, 0.56f, 0.76f, 0.92f),
                                          static_cast<float>(i) / kStrips);
        // Each strip is cut into lengths of one tile and filed by the middle of the piece. As a
        // single long quad it would belong to one tile, and that tile would be drawn whenever a
        // bit of the strip was in view. The last piece may reach past the end.
        for (float z0 = plan.groundMin.y - 2.0f; z0 < plan.groundMax.y + 2.0f; z0 += Group::kTile) {
            const float z1 = z0 + Group::kTile;
            groups.water.Part("Lagoon", {(x0 + x1) * 0.5f, y, (z0 + z1) * 0.5f})
                .Quad({x0, y, z0}, {x1, y, z0}, {x1, y, z1}, {x0, y, z1}, colour, {x0, y - 1.0f, z0});
        }
    }
}

// The spring the inflow runs from: water in a ring of stones, level with the channel.
void AddSpring(const Waterway& way, Groups& groups, const Look& look, engine::Random& random) {
    // The spring stands as high as the channel's floor, so its mound fills the whole height from
    // the ground at the pool up to there.
    const float top = PieceGeometry::kFloorY;
    LowPoly& mound = groups.scenery.Part("Springs", way.pool);
    mound.Frustum(way.pool, way.poolRadius + 0.22f, way.poolRadius + 0.12f, top - way.pool.y, 9,
                  Shade(look.earth, 1.05f));
    constexpr int kStones = 9;
    for (int i = 0; i < kStones; ++i) {
        const glm::vec3 d = LowPoly::Around(i, kStones, random.Range(0.0f, 0.4f));
        // The side that meets the channel stays open.
        if (glm::dot(d, -way.end.outward) > 0.8f) continue;
        mound.Ball(glm::vec3(way.pool.x, top + 0.05f, way.pool.z) + d * (way.poolRadius + 0.04f), 0.11f, 5, 3,
                   Shade(look.rock, random.Range(0.9f, 1.08f)), 0.8f, random.Range(0.0f, 3.0f));
    }
    LowPoly& water = groups.water.Part("Spring water", way.pool);
    // A fan of nine triangles, a little above the height of the channel's water.
    const glm::vec3 surface{way.pool.x, PieceGeometry::kWaterY + 0.045f, way.pool.z};
    for (int i = 0; i < 9; ++i)
        water.Triangle(surface, surface + LowPoly::Around(i, 9, 0.0f) * way.poolRadius,
                       surface + LowPoly::Around(i + 1, 9, 0.0f) * way.poolRadius, WaterColour(look, 0.9f),
                       surface - glm::vec3(0, 1, 0));
}

// The earthen bank that carries a decorative piece at the board's height.
void AddCauseway(const Waterway& way, Group& scenery) {
    // The outward direction turned a quarter on the ground: outward (0, 0, -1) gives side (1, 0,
    // 0). The bank runs from 0.5 to 1.55 beyond the middle of the border cell and widens from 1.12
    // to 1.2.
    const glm::vec3 side{-way.end.outward.z, 0.0f, way.end.outward.x};
    const glm::vec3 start = way.end.cell + way.end.outward * 0.5f;
    const glm::vec3 end = way.end.cell + way.end.outward * 1.55f;
    const float ground = EnvironmentGroundY();
    LowPoly& mesh = scenery.Part("Causeways", (start + end) * 0.5f);
    const std::array<glm::vec3, 4> corners{start - side * 0.56f, start + side * 0.56f, end + side * 0.6f,
                                           end - side * 0.6f};
    // A point just under the top and between the sides, so that it lies inside the bank for all
    // five faces. There is no face underneath, where the bank meets the ground.
    const glm::vec3 inside = (start + end) * 0.5f + glm::vec3(0.0f, -0.05f, 0.0f);
    const auto up = [](glm::vec3 p, float y) { return glm::vec3(p.x, y, p.z); };
    mesh.Quad(up(corners[0], 0.0f), up(corners[1], 0.0f), up(corners[2], 0.0f), up(corners[3], 0.0f),
              Palette::kPlinthTop, inside);
    for (int i = 0; i < 4; ++i) {
        const int j = (i + 1) % 4;
        mesh.Quad(up(corners[i], 0.0f), up(corners[j], 0.0f), up(corners[j], ground), up(corners[i], ground),
                  Palette::kPlinthSide, inside);
    }
}

// Sets up the channel piece before the source or past an outlet. It is placed at height 0, level
// with the top of the bank from AddCauseway, and not at the height stored in the plan.
GameObject* AddPiece(const Waterway& way, Transform& root) {
    GameObject* piece = engine::Instantiate(ShapeTemplates::Decorative(), &root);
    piece->SetName(way.in ? "Inflow" : "Outflow");
    piece->transform.SetPosition({way.piece.x, 0.0f, way.piece.z});
    piece->transform.SetEulerAngles({0.0f, way.yaw, 0.0f});
    piece->AddComponent<ArcwayEnvironment>()->isIn = way.in;
    // Without a child named "mesh" the piece simply keeps its own colours.
    if (Transform* model = piece->transform.Find("mesh")) {
        // The channel's foot takes the colour of the bank it stands on.
        auto* adjuster = model->gameObject->AddComponent<ArcwayMaterialAdjuster>();
        adjuster->bottomBleedColor = Palette::kPlinthTop;
        adjuster->bottomBleed = {0.02f, 0.1f, 0.45f};
    }
    return piece;
}

// ---- animations ----

// The outflow's pond: low until a win, then its water rises as the outflow empties into it.
engine::Animation* AddPond(const Waterway& way, Groups& groups, Transform& root, const Look& look,
                           engine::Random& random) {
    // The stones and the bed never change, so they go into the merged groups. Only the water's
    // surface becomes an object of its own, because the clip moves and scales it.
    LowPoly& rim = groups.scenery.Part("Ponds", way.pool);
    constexpr int kStones = 11;
    for (int i = 0; i < kStones; ++i) {
        const glm::vec3 d = LowPoly::Around(i, kStones, random.Range(0.0f, 0.3f));
        // Leaves the ring open within about 32 degrees of the direction back to the board, where
        // the outflow comes in. The angle has already been drawn for a stone that is skipped; its
        // size, shade and turn have not.
        if (glm::dot(d, -way.end.outward) > 0.85f) continue;
        rim.Ball(way.pool + d * (way.poolRadius + 0.06f) + glm::vec3(0.0f, 0.03f, 0.0f),
                 random.Range(0.08f, 0.12f), 5, 3, Shade(look.rock, random.Range(0.92f, 1.08f)), 0.7f,
                 random.Range(0.0f, 3.0f));
    }
    LowPoly& bed = groups.ground.Part("Pond beds", way.pool);
    for (int i = 0; i < 11; ++i)
        bed.Triangle(way.pool + glm::vec3(0.0f, 0.006f, 0.0f),
                     way.pool + LowPoly::Around(i, 11, 0.0f) * (way.poolRadius + 0.05f) +
                         glm::vec3(0.0f, 0.006f, 0.0f),
                     way.pool + LowPoly::Around(i + 1, 11, 0.0f) * (way.poolRadius + 0.05f) +
                         glm::vec3(0.0f, 0.006f, 0.0f),
                     Shade(look.earth, 0.8f), way.pool - glm::vec3(0, 1, 0));

    // Built around the origin, unlike the stones and the bed, so that scaling the water shrinks it
    // towards the middle of the pond.
    LowPoly surface;
    for (int i = 0; i < 11; ++i)
        surface.Triangle(glm::vec3(0.0f), LowPoly::Around(i, 11, 0.0f) * way.poolRadius,
                         LowPoly::Around(i + 1, 11, 0.0f) * way.poolRadius, WaterColour(look, 0.88f),
                         glm::vec3(0.0f, -1.0f, 0.0f));
    GameObject* pond = GameObject::Create("Pond", &root);
    pond->transform.SetPosition(way.pool);
    // The clip finds this object by its name, seen from the pond that holds the Animation, so the
    // name and the paths in the keys must stay the same.
    GameObject* water = GameObject::Create("Pond water", &pond->transform);
    water->AddComponent<engine::MeshFilter>()->SetSharedMesh(surface.Finish("Pond water"));
    auto* renderer = water->AddComponent<engine::MeshRenderer>();
    renderer->SetSharedMaterial(BoardMaterials::Water());
    renderer->SetCastShadows(false);
    renderer->SetReceiveShadows(false);

    // The outflow takes a second or so to carry the water here.
    auto clip = std::make_shared<engine::AnimationClip>("Pond fills");
    // Heights above the pond's foot. The low level is still above the bed at 0.006, so the bed
    // never covers the water.
    const glm::vec3 low{0.0f, 0.012f, 0.0f};
    const glm::vec3 full{0.0f, 0.07f, 0.0f};
    // The water rests until 1.3 seconds, stands at 0.056 by 2.4 and at the full 0.07 by 3.2.
    // Meanwhile its width grows from 55 percent to the whole pool; the scale in y stays 1, as the
    // surface is flat.
    clip->AddPositionKeys("Pond water", {{0.0f, low}, {1.3f, low}, {2.4f, full * 0.8f}, {3.2f, full}});
    clip->AddScaleKeys("Pond water", {{0.0f, glm::vec3(0.55f, 1.0f, 0.55f)},
                                      {1.3f, glm::vec3(0.55f, 1.0f, 0.55f)},
                                      {3.2f, glm::vec3(1.0f)}});
    auto* animation = pond->AddComponent<engine::Animation>();
    animation->AddClip(std::move(clip));
    return animation;
}

// The sails turn a few times after a win, slowing to rest.
engine::Animation* AddWindmill(glm::vec3 at, Groups& groups, Transform& root) {
    // The tower joins the merged scenery, but the sails need an object of their own with its
    // origin at the hub, so that turning the object turns them about their axle.
    SceneryKit::AddMillTower(groups.scenery.Part("Windmill", at), at, kMillWalls, kMillRoof);
    AddShadow(groups.shadows, at, 0.7f, 1.6f);
    LowPoly sails;
    SceneryKit::AddMillSails(sails, kSailCloth, Palette::kWood);
    GameObject* hub = GameObject::Create("Windmill sails", &root);
    hub->transform.SetPosition(at + glm::vec3(0.0f, SceneryKit::kMillHubHeight, -SceneryKit::kMillHubOut));
    hub->AddComponent<engine::MeshFilter>()->SetSharedMesh(sails.Finish("Windmill sails"));
    auto* renderer = hub->AddComponent<engine::MeshRenderer>();
    renderer->SetSharedMaterial(SceneryMaterials::Scenery());
    renderer->SetCastShadows(false);
    auto clip = std::make_shared<engine::AnimationClip>("Sails turn");
    // The empty path means the object holding the Animation. The angles keep growing past 360 so
    // the sails never turn back. The average speed is highest between 0.6 and 2.0 seconds, 280
    // degrees in 1.4 seconds or 200 a second, and falls to 10 a second at the end. The total of
    // 870 degrees is a little under two and a half turns.
    clip->AddEulerKeys("", {{0.0f, glm::vec3(0.0f)},
                            {0.6f, glm::vec3(0.0f, 0.0f, 50.0f)},
                            {2.0f, glm::vec3(0.0f, 0.0f, 330.0f)},
                            {3.5f, glm::vec3(0.0f, 0.0f, 610.0f)},
                            {5.0f, glm::vec3(0.0f, 0.0f, 790.0f)},
                            {6.5f, glm::vec3(0.0f, 0.0f, 860.0f)},
                            {7.5f, glm::vec3(0.0f, 0.0f, 870.0f)}});
    auto* animation = hub->AddComponent<engine::Animation>();
    animation->AddClip(std::move(clip));
    return animation;
}

// The birds take off one after another, flapping, and fly out of sight.
void AddBirds(const EnvironmentPlan& plan, Transform& root, engine::Random& random) {
    if (plan.birds.empty()) return;
    LowPoly model;
    SceneryKit::AddBird(model, plan.theme->bird, plan.theme->birdWing);
    const std::shared_ptr<engine::Mesh> mesh = model.Finish("Bird");
    GameObject* flock = GameObject::Create("Birds", &root);
    auto clip = std::make_shared<engine::AnimationClip>("Birds fly up");
    // The first bird decides for the whole flock: left of the board's centre they leave to the
    // left, otherwise to the right, so they do not cross the board.
    const glm::vec2 away = glm::normalize(
        plan.birds.front().x < plan.site.Centre().x ? glm::vec2(-1.0f, 0.6f) : glm::vec2(1.0f, 0.6f));
    for (size_t i = 0; i < plan.birds.size(); ++i) {
        const std::string name = "Bird " + std::to_string(i);
        const glm::vec3 perch = plan.birds[i];
        GameObject* bird = GameObject::Create(name, &flock->transform);
        // The flock stays at the root's origin, so the perch from the plan serves unchanged as the
        // local position here and in the clip's keys.
        bird->transform.SetLocalPosition(perch);
        // The angle that turns the z axis towards `away`, with up to 30 degrees either way so the
        // birds do not all face alike.
        bird->transform.SetLocalEulerAngles(
            {0.0f, glm::degrees(std::atan2(away.x, away.y)) + random.Range(-30.0f, 30.0f), 0.0f});
        bird->AddComponent<engine::MeshFilter>()->SetSharedMesh(mesh);
        auto* renderer = bird->AddComponent<engine::MeshRenderer>();
        renderer->SetSharedMaterial(SceneryMaterials::Scenery());
        renderer->SetCastShadows(false);

        // The random part is smaller than the step of 0.15, so the birds always leave in order:
        // bird 2 starts between 0.30 and 0.40 seconds, bird 3 between 0.45 and 0.55.
        const float start = 0.15f * static_cast<float>(i) + random.Range(0.0f, 0.1f);
        const glm::vec3 out{away.x, 0.0f, away.y};
        const float swerve = random.Range(-0.6f, 0.6f);
        // The path is a short hop almost straight up, then a climb that gets faster and swerves
        // sideways, ending 4.2 above the perch and 3.6 away from it, apart from the swerve.
        clip->AddPositionKeys(name,
                              {{0.0f, perch},
                               {start, perch},
                               {start + 0.35f, perch + glm::vec3(0.0f, 0.45f, 0.0f) + out * 0.2f},
                               {start + 1.1f, perch + glm::vec3(swerve, 1.8f, 0.0f) + out * 1.4f},
                               {start + 2.2f, perch + glm::vec3(swerve * 2.0f, 4.2f, 0.0f) + out * 3.6f}});
        // Flapping is done by scaling alone. The number of keys so far picks the pose, so
        // wide-and-flat and narrow-and-tall alternate every 0.09 seconds and a whole beat takes
        // 0.18.
        std::vector<std::pair<float, glm::vec3>> flaps{{0.0f, glm::vec3(1.0f)}, {start, glm::vec3(1.0f)}};
        for (float t = start + 0.08f; t < start + 2.2f; t += 0.09f)
            flaps.emplace_back(t, flaps.size() % 2 ? glm::vec3(1.35f, 0.75f, 1.0f)
                                                   : glm::vec3(0.85f, 1.1f, 1.0f));
        // Shrinks the bird to nothing just after its last position key, so it does not hang in the
        // air when the path ends.
        flaps.emplace_back(start + 2.25f, glm::vec3(0.0f));
        clip->AddScaleKeys(name, flaps);
    }
    // One clip moves all the birds by name, so it belongs on their common parent. The flock
    // carries an AnimatedEnvironment, where the ponds and the windmill are listed in the level
    // script's animations instead.
    auto* animation = flock->AddComponent<engine::Animation>();
    animation->AddClip(std::move(clip));
    flock->AddComponent<AnimatedEnvironment>();
}

// ---- the pieces of the plan ----

void AddProp(const PlacedProp& prop, LowPoly& mesh, Group& shadows, const EnvironmentTheme& theme,
             engine::Random& random) {
    // The caller chooses the mesh, and with it the tile and group; the soft shadow always goes to
    // `shadows`. Some kinds draw from the generator and others do not, so adding or removing a
    // draw here changes the look of what is made later.
    const Look& look = theme.look;
    switch (prop.kind) {
    case PropKind::Tree:
        SceneryKit::AddTree(mesh, prop.at, look, prop.size, random);
        // Only the tree's shadow uses the height from the plan; the other kinds pass a fixed one
        // that suits their model.
        AddShadow(shadows, prop.at, 0.5f * prop.size, prop.height);
        break;
    case PropKind::Palm:
        SceneryKit::AddPalm(mesh, prop.at, look, prop.size, random);
        AddShadow(shadows, prop.at, 0.4f * prop.size, 0.8f);
        break;
    case PropKind::Bush:
        SceneryKit::AddBush(mesh, prop.at, prop.color, prop.size, random);
        AddShadow(shadows, prop.at, 0.3f * prop.size, 0.2f);
        break;
    case PropKind::Rock:
        SceneryKit::AddRock(mesh, prop.at, look, prop.size, random);
        AddShadow(shadows, prop.at, 0.28f * prop.size, 0.1f);
        break;
    case PropKind::Flowers:
        SceneryKit::AddFlowers(mesh, prop.at, prop.color, random);
        break;
    case PropKind::Grass:
        SceneryKit::AddGrassTuft(mesh, prop.at, prop.color, random);
        break;
    case PropKind::Reeds:
        SceneryKit::AddReeds(mesh, prop.at, prop.color, random);
        break;
    case PropKind::Haystack:
        SceneryKit::AddHaystack(mesh, prop.at, prop.turn);
        AddShadow(shadows, prop.at, 0.3f, 0.3f);
        break;
    case PropKind::Snowman:
        SceneryKit::AddSnowman(mesh, prop.at, prop.turn);
        AddShadow(shadows, prop.at, 0.25f, 0.6f);
        break;
    case PropKind::Lantern:
        SceneryKit::AddLantern(mesh, prop.at, look.rock);
        AddShadow(shadows, prop.at, 0.2f, 0.5f);
        break;
    case PropKind::Fence:
        SceneryKit::AddFence(mesh, prop.at, prop.to, Palette::kWood);
        break;
    // Fir, Gift and Pumpkin add no soft shadow. PassOver hands over the real shadow group even out
    // of season, so a shadow added for one of these would lie on the ground all year with nothing
    // above it.
    case PropKind::Fir:
        SceneryKit::AddDecoratedFir(mesh, prop.at, prop.size, random);
        break;
    case PropKind::Gift:
        // For a gift, `to` is not a place but the red, green and blue of its second colour.
        SceneryKit::AddGift(mesh, prop.at, prop.size, prop.color, glm::vec4(prop.to, 1.0f), prop.turn);
        break;
    case PropKind::Pumpkin:
        SceneryKit::AddPumpkin(mesh, prop.at, prop.size, prop.turn);
        break;
    case PropKind::LightPost:
    // Strings of lights glow, so AddSeasons puts them into the glow group itself and never sends
    // them here.
    case PropKind::Lights:
        break;
    }
}

// Fences the four sides, each filed by its own middle so that a large pasture spreads over several
// tiles, then makes the field object with the sheep's spots below it.
void AddPasture(const PastureArea& pasture, Groups& groups, Transform& root) {
    const glm::vec3 c = pasture.centre;
    const glm::vec2 h = pasture.half;
    // The corners go round the field in order, so joining each to the next, and the last to the
    // first, closes the fence.
    const std::array<glm::vec3, 4> corners{c + glm::vec3(-h.x, 0.0f, -h.y), c + glm::vec3(h.x, 0.0f, -h.y),
                                           c + glm::vec3(h.x, 0.0f, h.y), c + glm::vec3(-h.x, 0.0f, h.y)};
    for (size_t i = 0; i < corners.size(); ++i) {
        const glm::vec3 from = corners[i];
        const glm::vec3 to = corners[(i + 1) % corners.size()];
        SceneryKit::AddFence(groups.scenery.Part("Fences", (from + to) * 0.5f), from, to, Palette::kWood);
    }
    GameObject* field = GameObject::Create("Pasture", &root);
    field->transform.SetPosition(c);
    // The sheep turn back before their noses reach the fence.
    field->AddComponent<Pasture>()->halfSize = h - glm::vec2(SheepTemplate::kHalfLength + 0.12f);
    // Only spots are made here. The TemplateSpawner on each one is given the sheep's template,
    // which keeps the moving sheep out of the merged scenery.
    for (size_t i = 0; i < pasture.sheep.size(); ++i) {
        GameObject* spot = GameObject::Create("Sheep " + std::to_string(i), &field->transform);
        spot->transform.SetPosition(pasture.sheep[i]);
        spot->AddComponent<TemplateSpawner>()->objectTemplate = SheepTemplate::Get();
    }
}

// Decorations out of season would never show, so they are not kept. Their models are still
// made and dropped, drawing the random numbers they would draw if shown, so everything made
// after them stands the same whatever the day.
void PassOver(const std::vector<PlacedProp>& props, Groups& groups, const EnvironmentTheme& theme,
              engine::Random& random) {
    LowPoly unseen;
    for (const PlacedProp& prop : props)
        if (prop.kind != PropKind::Lights) AddProp(prop, unseen, groups.shadows, theme, random);
}

// Goes through both seasons on every day: the one in season is built, the other passed over.
// Christmas always comes first, which keeps the order of the random draws the same all year.
void AddSeasons(const EnvironmentPlan& plan, Groups& groups, engine::Random& random) {
    const Seasons season = SeasonsManager::Current();
    if (season != Seasons::Christmas) {
        PassOver(plan.christmas, groups, *plan.theme, random);
    } else if (!plan.christmas.empty()) {
        // Solid things and lights use different materials, so a season needs a holder in each of
        // the two groups, and both holders carry the season's component. An empty list makes no
        // holders.
        Transform& decorations = groups.scenery.Holder<ChristmasEnvironment>("Christmas")->transform;
        Transform& lights = groups.glow.Holder<ChristmasEnvironment>("Christmas lights")->transform;
        for (const PlacedProp& prop : plan.christmas) {
            if (prop.kind == PropKind::Lights) {
                // One bulb for each 0.14 of length, rounded down: a string 2 units long gets 14.
                // No random numbers are drawn for it, which is why PassOver may skip Lights
                // entirely.
                SceneryKit::AddLights(groups.glow.Part("Christmas bulbs", prop.at, &lights), prop.at, prop.to,
                                      static_cast<int>(glm::distance(prop.at, prop.to) / 0.14f));
                continue;
            }
            AddProp(prop, groups.scenery.Part("Christmas decorations", prop.at, &decorations), groups.shadows,
                    *plan.theme, random);
        }
    }
    if (season != Seasons::Halloween) {
        PassOver(plan.halloween, groups, *plan.theme, random);
    } else if (!plan.halloween.empty()) {
        Transform& pumpkins = groups.scenery.Holder<HalloweenEnvironment>("Halloween")->transform;
        Transform& glow = groups.glow.Holder<HalloweenEnvironment>("Halloween glow")->transform;
        for (const PlacedProp& prop : plan.halloween) {
            AddProp(prop, groups.scenery.Part("Pumpkins", prop.at, &pumpkins), groups.shadows, *plan.theme,
                    random);
            // The glowing face takes the same place, size and turn as the pumpkin just added, so
            // that the two line up although they are in different groups.
            SceneryKit::AddPumpkinGlow(groups.glow.Part("Pumpkin faces", prop.at, &glow), prop.at, prop.size,
                                       prop.turn);
        }
    }
}

// The part a kind is gathered in. Kinds with the same name share one mesh per tile, which keeps
// the number of objects down. A new kind falls under "Things" unless it is listed.
const char* PartFor(PropKind kind) {
    switch (kind) {
    case PropKind::Tree:
    case PropKind::Palm:
        return "Trees";
    case PropKind::Bush:
    case PropKind::Flowers:
    case PropKind::Grass:
    case PropKind::Reeds:
        return "Plants";
    case PropKind::Rock:
        return "Rocks";
    default:
        return "Things";
    }
}

// ---- the tree ----

// The way the game's camera looks at the surroundings, when it is the one that only pans and
// zooms from the stock pose, never turning: then the faces turned away from it are left out.
// Any other camera (a level opened without the start-up scene has one of its own, in
// perspective) sees every face.
std::optional<glm::vec3> StockViewDirection() {
    // The camera is looked at once, when the surroundings are built, and the dropped faces do not
    // come back. A camera that turns later would see the gaps.
    const engine::Camera* camera = engine::Camera::Main();
    if (!camera || !camera->Orthographic()) return std::nullopt;
    const glm::vec3 stock =
        engine::Transform::FromEuler({StockView::kPitch, 0.0f, 0.0f}) * glm::vec3(0, 0, 1);
    // Accepts a difference of about a quarter of a degree for rounding. The exact stock direction
    // is returned rather than the camera's own, so such small differences cannot change which
    // faces are dropped.
    if (glm::dot(camera->transform->Forward(), stock) < 0.99999f) return std::nullopt;
    return stock;
}

// Makes the whole tree in one pass from a finished plan. The steps share one generator, so a new
// random draw or a changed order alters everything made after it.
GameObject* BuildTree(const EnvironmentPlan& plan, Transform* parent) {
    const EnvironmentTheme& theme = *plan.theme;
    // The seed depends only on chapter and level, so a level looks the same each time it is
    // opened. Chapter 1, level 2 adds 131 + 34 = 165 to the constant.
    engine::Random random(0xe4'7e00u + static_cast<uint64_t>(plan.site.chapter) * 131u +
                          static_cast<uint64_t>(plan.site.level) * 17u);
    GameObject* root = GameObject::Create(LevelEnvironmentName(plan.site.chapter, plan.site.level), parent);
    // Collects the animations of the ponds and the windmill as they are made below.
    auto* script = root->AddComponent<LevelEnvironmentScript>();
    Groups groups(root->transform, plan.site, StockViewDirection());

    const Relief relief(plan, random);
    AddTerrain(plan, relief, groups.ground, random);
    AddStream(plan, groups, theme.look);
    AddLagoon(plan, groups, theme.look);
    for (const Waterway& way : plan.waterways) {
        AddCauseway(way, groups.scenery);
        AddPiece(way, root->transform);
        if (way.in)
            AddSpring(way, groups, theme.look, random);
        else
            script->animations.emplace_back(AddPond(way, groups, root->transform, theme.look, random));
    }
    if (plan.pasture) AddPasture(*plan.pasture, groups, root->transform);
    if (plan.windmill) script->animations.emplace_back(AddWindmill(*plan.windmill, groups, root->transform));
    for (const PlacedProp& prop : plan.props)
        AddProp(prop, groups.scenery.Part(PartFor(prop.kind), prop.at), groups.shadows, theme, random);
    AddSeasons(plan, groups, random);
    AddBirds(plan, root->transform, random);
    // Comes after all the Add functions, because the groups hold only loose faces until now.
    groups.Finish();
    return root;
}

// ---- registration ----

// The record of the level a template copy is made for: the one the game is opening.
std::optional<LevelAsset> RecordOf(int chapter, int level) {
    // Looks first at the loader, then at the level chosen without the start-up scene, and reads
    // the record from the resources only if neither holds this chapter and level. A loader that
    // matches but has no record falls through to the next source. The caller gets a copy or the
    // moved record, so nothing it holds depends on the loader.
    if (const LevelLoader* loader = LevelLoader::Instance();
        loader && loader->CurrentChapterNum() == chapter && loader->LevelNumber() == level)
        if (const LevelAsset* record = loader->Level()) return *record;
    if (const LevelAsset* chosen = LevelStandIn::ChosenLevel();
        chosen && chosen->id.ChapterNum == chapter && chosen->id.LevelNum == level)
        return *chosen;
    auto loaded = engine::Resources::LoadRecord<LevelAsset>(LevelRecordName(chapter, level));
    if (loaded && loaded.value()) return std::move(*loaded.value());
    return std::nullopt;
}

} // namespace

// Wraps the plan in a template used once, so this way in goes through Instantiate too. The
// template captures the plan by reference, which works because it does not outlive this call.
engine::GameObject* Build(const EnvironmentPlan& plan, engine::Transform* parent) {
    const engine::ObjectTemplate once{LevelEnvironmentName(plan.site.chapter, plan.site.level),
                                      [&plan](Transform* under) { return BuildTree(plan, under); }};
    return engine::Instantiate(once, parent);
}

engine::GameObject* Build(const LevelAsset& level, engine::Transform* parent) {
    // The temporary plan lives until the inner Build has returned, which is as long as it is
    // needed.
    return Build(PlanEnvironment(level), parent);
}

// Registers one template for each level of each chapter. Nothing is planned or built here; a
// template does its work when a copy is made.
void Register(const ChaptersAsset& chapters) {
    for (size_t chapter = 0; chapter < chapters.Chapters.size(); ++chapter)
        for (int level = 0; level < chapters.Chapters[chapter].levelsCount; ++level) {
            const int c = static_cast<int>(chapter);
            // Chapter and level are captured by value, since the loop's variables are gone by the
            // time the template runs. The record is also fetched only then, so the copy follows
            // the level the game has open. If no record is found, the template makes nothing and
            // returns null.
            engine::Templates::Register(
                {LevelEnvironmentName(c, level), [c, level](Transform* parent) -> GameObject* {
                     const std::optional<LevelAsset> record = RecordOf(c, level);
                     if (!record) return nullptr;
                     return BuildTree(PlanEnvironment(*record), parent);
                 }});
        }
}

void RegisterAll() {
    auto loaded = engine::Resources::LoadRecord<ChaptersAsset>(kChaptersRecordName);
    // Covers both a failed read and a missing chapter list; only a failed read has a message to
    // add. Either way the error is logged and no templates are registered.
    if (!loaded || !loaded.value()) {
        engine::Log::Error(std::string("The levels' surroundings are not made: the chapter list \"") +
                           kChaptersRecordName + "\" cannot be read" +
                           (loaded ? "" : ": " + loaded.error().message));
        return;
    }
    Register(*loaded.value());
}

} // namespace rivulet::game::LevelEnvironments
