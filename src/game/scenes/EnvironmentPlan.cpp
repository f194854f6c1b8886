/*
 * Plans the scenery around a level's board and returns it as an EnvironmentPlan; nothing is drawn
 * here. The level is first reduced to a site, from which a guard works out which pixels scenery
 * must not cover in two window sizes. A Layout then keeps the ground already taken, and the
 * planning steps run one after another, large features before scattered props, testing spots
 * against it and adding their results to the plan. The steps share that Layout and one seeded
 * random generator, so moving a step or adding a random draw changes what the later steps produce.
 */
#include "game/scenes/EnvironmentPlan.h"

#include "engine/core/Random.h"
#include "engine/core/Transform.h"
#include "game/board/BoardManager.h"
#include "game/camera/CameraFrame.h"
#include "game/camera/CameraMan.h"
#include "game/camera/StockView.h"
#include "game/hud/ModePanel.h"
#include "game/scenes/BoardBounds.h"
#include "game/scenes/BoardPlinth.h"
#include "game/scenes/PieceGeometry.h"
#include "game/scenes/SceneryKit.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <glm/gtc/constants.hpp>

namespace rivulet::game {
namespace {

// Sections: the site, the view guard, themes, the layout, planning steps, the plan.

// How far the ground reaches past the plinth: beyond the edges of a 32:9 window at the
// level's view, and of the zoomed-out view on a tall one.
constexpr glm::vec2 kGroundReachSides{20.0f, 0.0f};
// Front is taken off the plinth's smallest z and back is added to its largest, so the ground is 19
// units deeper and 40 units wider than the plinth.
constexpr float kGroundReachFront = 8.0f;
constexpr float kGroundReachBack = 11.0f;
// Nothing stands closer to the plinth than this.
constexpr float kBoardClearance = 0.25f;
// Scenery thins out past this distance from the board, where only wide screens see it.
constexpr float kNearBand = 7.0f;
// A margin around the board's picture, in pixels.
constexpr float kBoardMarginPixels = 10.0f;
// The tallest things on the board: the outlet's flag and the watermill's wheel.
constexpr float kBoardDecorHeight = 0.6f;

} // namespace

// ---- the site ----

EnvironmentSite EnvironmentSite::Of(const LevelAsset& level) {
    // The site's 2D vectors hold world x and z; their y is the world's z, not a height.
    EnvironmentSite site;
    site.chapter = level.id.ChapterNum;
    site.level = level.id.LevelNum;
    site.columns = level.Cols;
    site.rows = level.Rows;
    // The board stands every record position P at P - shift.
    const glm::vec3 shift = BoardManager::AlignmentFor(level.Cols, level.Rows);
    const float reach = PieceGeometry::kHalfCell + BoardPlinth::kOverhang;
    // Border records stand one cell outside the grid, at -1 and at Cols or Rows, and the rectangle
    // takes them in. Its width is therefore Cols + 1 plus twice the reach.
    site.min = {-1.0f - shift.x - reach, -1.0f - shift.z - reach};
    site.max = {static_cast<float>(level.Cols) - shift.x + reach,
                static_cast<float>(level.Rows) - shift.z + reach};
    // Only border cells with a link other than Regular become ends of the channels. An In cell is
    // the source, where a later one replaces an earlier one, and the other link types are
    // collected as outlets.
    for (const CellRecord& cell : level.LevelGrid) {
        if (cell.LinkType == LinkTypeEnum::Regular || !level.IsBorderCell(cell)) continue;
        End end;
        end.cell = cell.Position - shift;
        // Columns are tested before rows, so a cell outside on both axes faces sideways.
        if (cell.Column() < 0)
            end.outward = {-1.0f, 0.0f, 0.0f};
        else if (cell.Column() >= level.Cols)
            end.outward = {1.0f, 0.0f, 0.0f};
        else if (cell.Row() < 0)
            end.outward = {0.0f, 0.0f, -1.0f};
        else
            end.outward = {0.0f, 0.0f, 1.0f};
        if (cell.LinkType == LinkTypeEnum::In)
            site.source = end;
        else
            site.outlets.push_back(end);
    }
    return site;
}

// On each axis at most one of the two differences is positive, and the clamp to zero drops the
// rest, so points over the plinth give 0. A point 3 past one side and 4 past the front gives 5,
// the distance to the corner.
float EnvironmentSite::DistanceFromBoard(glm::vec2 point) const {
    const glm::vec2 outside = glm::max(glm::max(min - point, point - max), glm::vec2(0.0f));
    return glm::length(outside);
}

// The ground lies one plinth depth below y = 0. OnGround puts everything at this height, so the
// scenery's feet are lower than the plinth's top.
float EnvironmentGroundY() {
    return -BoardPlinth::kDepth;
}

// ---- the view guard ----

bool LevelViewGuard::PixelBox::Overlaps(const PixelBox& other) const {
    // The comparisons are strict: boxes that only share an edge do not overlap.
    return min.x < other.max.x && other.min.x < max.x && min.y < other.max.y && other.min.y < max.y;
}

// One wide and one tall window. FrameOf and the guard's constructor choose by the longer side
// whether the mode panel stands beside the board, so both choices are covered. Scenery is tested
// at these sizes alone.
std::vector<glm::ivec2> LevelViewGuard::CheckedSizes() {
    return {{1280, 720}, {720, 1280}};
}

namespace {

// The level overlay's controls on a picture of `size` (LevelOverlay: round buttons of 104
// units at 84 from the top corners, the level line of 420 x 44 at 40 from the bottom, the
// canvas scaled from 1280 x 720 by the geometric mean of the sides), with room around them.
std::vector<LevelViewGuard::PixelBox> ControlsAt(glm::ivec2 size, float room) {
    const glm::vec2 screen(size);
    // Both checked sizes give a scale of 1: for 720 x 1280 it is the root of 0.5625 * 1.7778.
    // Canvas units and pixels are therefore equal there.
    const float scale = std::sqrt(screen.x / 1280.0f * screen.y / 720.0f);
    // The centre comes in pixels, already scaled, while the half size and the room are in canvas
    // units and are scaled here.
    const auto around = [&](glm::vec2 centre, glm::vec2 half) {
        return LevelViewGuard::PixelBox{centre - (half + room) * scale, centre + (half + room) * scale};
    };
    // The second box covers the top right controls in one piece, from 32 to 260 units off the
    // right edge.
    std::vector<LevelViewGuard::PixelBox> controls{
        around({84.0f * scale, 84.0f * scale}, {52.0f, 52.0f}),
        around({screen.x - 146.0f * scale, 84.0f * scale}, {114.0f, 52.0f}),
        around({screen.x * 0.5f, screen.y - 40.0f * scale}, {210.0f, 22.0f}),
    };
    // On a tall window the mode panel is pinned across the top, between the buttons.
    if (size.y > size.x && room > 0.0f) controls.push_back({{0.0f, 0.0f}, {screen.x, 300.0f * scale}});
    return controls;
}

// What the level's camera keeps in view there: the board with its ring, and on a wide window
// the mode panel beside it, clear of the overlay's controls (LevelFrame).
FrameSpec FrameOf(const EnvironmentSite& site, glm::ivec2 size) {
    // With a room of 0 the boxes are the controls' bare outlines, and the strip across the top of
    // a tall window is left out. That strip binds only the scenery, not the camera's frame.
    const std::vector<LevelViewGuard::PixelBox> controls = ControlsAt(size, 0.0f);
    FrameSpec spec;
    const auto board = BoardBounds::Of(site.columns, site.rows).Corners();
    spec.shapes.emplace_back(board.begin(), board.end());
    // A square window counts as wide, here and in the guard's constructor. The two tests must
    // agree, or the guard would protect a panel the frame was not fitted to.
    if (size.x >= size.y) {
        const auto panel = ModePanel::CornersBeside(site.columns, site.rows);
        spec.shapes.emplace_back(panel.begin(), panel.end());
    }
    const glm::vec2 screen(size);
    // The frame takes these boxes as fractions of the picture, with y counted from the top.
    for (const LevelViewGuard::PixelBox& control : controls)
        spec.keepClear.push_back({control.min / screen, control.max / screen});
    return spec;
}

// Screen rectangle around the projected points, widened by the board's margin. The view's
// halfHeight must already be set, because ToScreen divides by it.
template <class Points>
LevelViewGuard::PixelBox BoxAround(const LevelViewGuard::View& view, const Points& points) {
    // The box starts inside out, so the first point sets both corners.
    LevelViewGuard::PixelBox box{glm::vec2(1e9f), glm::vec2(-1e9f)};
    for (const glm::vec3& point : points) {
        const glm::vec2 pixel = LevelViewGuard::ToScreen(view, point);
        box.min = glm::min(box.min, pixel);
        box.max = glm::max(box.max, pixel);
    }
    box.min -= kBoardMarginPixels;
    box.max += kBoardMarginPixels;
    return box;
}

} // namespace

// Builds one view for each checked size: the camera's half height as the level would frame it,
// then the pixel boxes of the board, the panel and the controls. KeepsClear only compares against
// these, so the guard has to be built again for another site.
LevelViewGuard::LevelViewGuard(const EnvironmentSite& site) {
    const glm::quat facing = engine::Transform::FromEuler({StockView::kPitch, 0.0f, 0.0f});
    for (const glm::ivec2 size : CheckedSizes()) {
        View view;
        view.size = size;
        // The scenery keeps a little room around the controls.
        view.controls = ControlsAt(size, 24.0f);
        const float least = CameraMan::kLevelSize *
                            CameraMan::ScreenRate(size.x, size.y, CameraMan::kReferenceScreenProportion);
        const float aspect = static_cast<float>(size.x) / static_cast<float>(size.y);
        // This has to come before the BoxAround calls below, which project with this half height.
        view.halfHeight =
            FitOrthographicSize(FrameOf(site, size), StockView::kPosition, facing, aspect, least);
        // The bits of the corner number pick the sides: bit 0 for x, bit 1 for height, bit 2 for
        // z. Corner 5 is largest x, height 0, largest z. The box goes from y = 0 up to the tallest
        // decoration, so flags and wheels are not covered either.
        std::vector<glm::vec3> plinth;
        for (int corner = 0; corner < 8; ++corner)
            plinth.push_back({corner & 1 ? site.max.x : site.min.x, corner & 2 ? kBoardDecorHeight : 0.0f,
                              corner & 4 ? site.max.y : site.min.y});
        view.board.push_back(BoxAround(view, plinth));
        // On a tall window the panel is pinned to the top, and ControlsAt already covers it.
        if (size.x >= size.y)
            view.board.push_back(BoxAround(view, ModePanel::CornersBeside(site.columns, site.rows)));
        views_.push_back(std::move(view));
    }
}

// Turns the point into the camera's space and scales x and y by the half extents; the projection
// is orthographic, so depth plays no part. Pixel y runs downwards: at 1280 x 720 a point on the
// camera's axis lands at (640, 360), and one halfHeight above it at y = 0.
glm::vec2 LevelViewGuard::ToScreen(const View& view, glm::vec3 world) {
    const glm::quat facing = engine::Transform::FromEuler({StockView::kPitch, 0.0f, 0.0f});
    const glm::vec3 local = glm::inverse(facing) * (world - StockView::kPosition);
    const float aspect = static_cast<float>(view.size.x) / static_cast<float>(view.size.y);
    const glm::vec2 ndc{local.x / (view.halfHeight * aspect), local.y / view.halfHeight};
    return {(ndc.x * 0.5f + 0.5f) * static_cast<float>(view.size.x),
            (0.5f - ndc.y * 0.5f) * static_cast<float>(view.size.y)};
}

// Projects the eight corners of an upright box standing at `at`, as wide as the footprint's
// diameter, and returns the rectangle around them. That rectangle is usually larger than the
// thing's own outline, so the test errs towards refusing.
LevelViewGuard::PixelBox LevelViewGuard::BoxOf(const View& view, glm::vec3 at, float radius, float height) {
    PixelBox box{glm::vec2(1e9f), glm::vec2(-1e9f)};
    for (int corner = 0; corner < 8; ++corner) {
        const glm::vec3 point = at + glm::vec3(corner & 1 ? radius : -radius, corner & 2 ? height : 0.0f,
                                               corner & 4 ? radius : -radius);
        const glm::vec2 pixel = ToScreen(view, point);
        box.min = glm::min(box.min, pixel);
        box.max = glm::max(box.max, pixel);
    }
    return box;
}

// The thing has to pass in all views, so a spot that is fine on a wide window is still refused if
// it covers the board on a tall one. It need not be on the screen: scenery outside the picture
// passes unless its box meets one of the protected ones.
bool LevelViewGuard::KeepsClear(glm::vec3 at, float radius, float height) const {
    for (const View& view : views_) {
        const PixelBox box = BoxOf(view, at, radius, height);
        for (const PixelBox& board : view.board)
            if (box.Overlaps(board)) return false;
        for (const PixelBox& control : view.controls)
            if (box.Overlaps(control)) return false;
    }
    return true;
}

// ---- themes ----

namespace {

const std::array<EnvironmentTheme, 6>& Themes() {
    // Built on first use and kept until the program ends, which lets a plan hold a plain pointer
    // to its theme.
    static const std::array<EnvironmentTheme, 6> themes = [] {
        std::array<EnvironmentTheme, 6> made;
        for (int chapter = 0; chapter < 6; ++chapter)
            made[static_cast<size_t>(chapter)].look = ChapterMenuLandscape::LookOf(chapter);

        EnvironmentTheme& meadow = made[0];
        meadow.groundPatch = {0.50f, 0.74f, 0.42f, 1};
        meadow.bush = {0.40f, 0.68f, 0.40f, 1};
        meadow.grass = {0.46f, 0.72f, 0.38f, 1};
        meadow.flowers = {{0.99f, 0.97f, 0.92f, 1},
                          {0.99f, 0.86f, 0.40f, 1},
                          {0.96f, 0.58f, 0.52f, 1},
                          {0.78f, 0.66f, 0.92f, 1}};
        meadow.bird = {0.52f, 0.62f, 0.80f, 1};
        meadow.birdWing = {0.38f, 0.46f, 0.64f, 1};
        // These amounts are pieces per square unit of ground, which Scatter multiplies by the
        // ground's area: 0.07 on a ground of 50 x 20 asks for about 70 trees. A field a theme does
        // not set keeps its default.
        meadow.trees = 0.07f;
        meadow.bushes = 0.08f;
        meadow.rocks = 0.03f;
        meadow.flowerPatches = 0.16f;
        meadow.grassTufts = 0.3f;
        meadow.haystacks = 0.012f;
        // The switches do not promise a feature. PlanEnvironment runs the step, and the step
        // leaves the feature out if no spot fits.
        meadow.pasture = true;
        meadow.windmill = true;

        EnvironmentTheme& autumn = made[1];
        autumn.groundPatch = {0.78f, 0.64f, 0.38f, 1};
        autumn.bush = {0.84f, 0.46f, 0.26f, 1};
        autumn.grass = {0.80f, 0.66f, 0.36f, 1};
        autumn.flowers = {{0.93f, 0.52f, 0.26f, 1}, {0.86f, 0.36f, 0.24f, 1}, {0.96f, 0.74f, 0.32f, 1}};
        autumn.bird = {0.62f, 0.46f, 0.36f, 1};
        autumn.birdWing = {0.46f, 0.34f, 0.28f, 1};
        autumn.trees = 0.08f;
        autumn.bushes = 0.07f;
        autumn.rocks = 0.035f;
        autumn.flowerPatches = 0.14f;
        autumn.grassTufts = 0.25f;
        autumn.haystacks = 0.02f;
        autumn.stream = true;

        EnvironmentTheme& dunes = made[2];
        dunes.groundPatch = {0.91f, 0.78f, 0.54f, 1};
        dunes.bush = {0.60f, 0.66f, 0.40f, 1};
        dunes.grass = {0.80f, 0.74f, 0.46f, 1};
        dunes.flowers = {{0.96f, 0.56f, 0.62f, 1}, {0.99f, 0.84f, 0.44f, 1}};
        dunes.bird = {0.74f, 0.62f, 0.50f, 1};
        dunes.birdWing = {0.56f, 0.44f, 0.34f, 1};
        dunes.trees = 0.05f;
        // Without a lagoon, a value above zero also makes PlanFeatureProps try three palms around
        // the pool of each waterway.
        dunes.palms = 0.015f;
        dunes.bushes = 0.03f;
        dunes.rocks = 0.09f;
        dunes.flowerPatches = 0.02f;
        dunes.grassTufts = 0.12f;

        EnvironmentTheme& frost = made[3];
        frost.groundPatch = {0.86f, 0.91f, 0.97f, 1};
        frost.bush = {0.50f, 0.64f, 0.60f, 1};
        frost.grass = {0.80f, 0.86f, 0.90f, 1};
        frost.flowers = {{0.70f, 0.82f, 0.96f, 1}};
        frost.bird = {0.86f, 0.40f, 0.38f, 1};
        frost.birdWing = {0.36f, 0.36f, 0.42f, 1};
        frost.trees = 0.1f;
        frost.bushes = 0.03f;
        frost.rocks = 0.06f;
        frost.grassTufts = 0.06f;
        // A count, not a density, and an upper limit: fewer stand if the attempts run out.
        frost.snowmen = 2;

        EnvironmentTheme& lagoon = made[4];
        lagoon.groundPatch = {0.46f, 0.78f, 0.58f, 1};
        lagoon.bush = {0.32f, 0.68f, 0.50f, 1};
        lagoon.grass = {0.42f, 0.74f, 0.52f, 1};
        lagoon.flowers = {{0.98f, 0.66f, 0.78f, 1}, {0.99f, 0.97f, 0.92f, 1}, {0.99f, 0.80f, 0.46f, 1}};
        lagoon.bird = {0.95f, 0.95f, 0.96f, 1};
        lagoon.birdWing = {0.62f, 0.66f, 0.72f, 1};
        lagoon.trees = 0.02f;
        // In a theme with a lagoon only 0.3 of this, 0.018, is scattered, after the other kinds.
        // The palms along the shore do not depend on it.
        lagoon.palms = 0.06f;
        lagoon.bushes = 0.08f;
        lagoon.rocks = 0.03f;
        lagoon.flowerPatches = 0.12f;
        lagoon.grassTufts = 0.2f;
        lagoon.lagoon = true;

        EnvironmentTheme& blossom = made[5];
        blossom.groundPatch = {0.58f, 0.77f, 0.48f, 1};
        blossom.bush = {0.52f, 0.72f, 0.46f, 1};
        blossom.grass = {0.54f, 0.76f, 0.44f, 1};
        blossom.flowers = {{0.98f, 0.74f, 0.82f, 1}, {0.99f, 0.94f, 0.96f, 1}, {0.92f, 0.56f, 0.70f, 1}};
        blossom.bird = {0.96f, 0.84f, 0.52f, 1};
        blossom.birdWing = {0.72f, 0.56f, 0.40f, 1};
        blossom.trees = 0.075f;
        blossom.bushes = 0.07f;
        blossom.rocks = 0.025f;
        blossom.flowerPatches = 0.2f;
        blossom.grassTufts = 0.22f;
        blossom.stream = true;
        blossom.lanterns = 3;
        return made;
    }();
    return themes;
}

} // namespace

// Chapters outside the table wrap around in both directions. The second addition is for negative
// numbers, whose remainder is negative in C++: chapter 6 gives theme 0 and chapter -1 gives theme
// 5.
const EnvironmentTheme& ThemeOf(int chapter) {
    const int count = static_cast<int>(Themes().size());
    return Themes()[static_cast<size_t>(((chapter % count) + count) % count)];
}

// ---- the layout ----

namespace {

// What is taken on the ground: round footprints, and capsules along channels and streams.
class Layout {
public:
    // Keeps references, so the plan and the guard must outlive the layout and the plan's ground
    // limits must be set before the first test. A shore line written to the plan later counts from
    // then on without being registered here.
    Layout(const EnvironmentPlan& plan, const LevelViewGuard& guard) : plan_(plan), guard_(guard) {}

    // Take and Reserve record without testing. They suit features whose place is fixed by the
    // level or has been tested by the caller; for a single prop use Claim.
    void Take(glm::vec2 at, float radius) { taken_.push_back({at, radius}); }
    void Reserve(glm::vec2 from, glm::vec2 to, float halfWidth) { lanes_.push_back({from, to, halfWidth}); }

    // The whole circle must lie on the ground, not just its centre.
    bool InsideGround(glm::vec2 at, float radius) const {
        return at.x - radius > plan_.groundMin.x && at.x + radius < plan_.groundMax.x &&
               at.y - radius > plan_.groundMin.y && at.y + radius < plan_.groundMax.y;
    }

    // Tests the ground only, never the screen. A footprint may touch another or a lane, but not
    // overlap it.
    bool Free(glm::vec2 at, float radius) const {
        if (!InsideGround(at, radius)) return false;
        if (plan_.site.DistanceFromBoard(at) < radius + kBoardClearance) return false;
        for (const Footprint& other : taken_)
            if (glm::distance(other.at, at) < other.radius + radius) return false;
        for (const Lane& lane : lanes_)
            if (lane.Distance(at) < lane.halfWidth + radius) return false;
        // The water is on the side of the shore line away from the board's centre. With the board
        // on the left and the shore at 5, a radius of 0.3 at x = 4.8 reaches 0.1 past the line and
        // is refused.
        if (plan_.shoreX) {
            const bool boardSideLeft = plan_.site.Centre().x < *plan_.shoreX;
            const float beyond =
                boardSideLeft ? at.x + radius - *plan_.shoreX : *plan_.shoreX - (at.x - radius);
            if (beyond > 0.0f) return false;
        }
        return true;
    }

    // Free on the ground and clear on the screen; taken when it is.
    bool Claim(glm::vec3 at, float radius, float height) {
        const glm::vec2 ground{at.x, at.z};
        // The projection is the costlier test and runs only for spots that are free. A refused
        // spot leaves no trace, so callers simply try the next one.
        if (!Free(ground, radius) || !guard_.KeepsClear(at, radius, height)) return false;
        Take(ground, radius);
        return true;
    }

    // The screen test alone, for things that stand on ground already taken by their own feature:
    // gifts under a fir, birds on a fence, the bridge over the stream.
    bool Clear(glm::vec3 at, float radius, float height) const {
        return guard_.KeepsClear(at, radius, height);
    }

private:
    struct Footprint {
        glm::vec2 at;
        float radius;
    };
    struct Lane {
        glm::vec2 from, to;
        float halfWidth;
        float Distance(glm::vec2 point) const {
            const glm::vec2 span = to - from;
            // This is the squared length, which is what the projection onto the segment has to be
            // divided by.
            const float length = glm::dot(span, span);
            const float t =
                length > 0.0f ? std::clamp(glm::dot(point - from, span) / length, 0.0f, 1.0f) : 0.0f;
            // Clamping t gives the lane round ends. From (0, 0) to (4, 0), the point (5, 0) has t
            // = 1.25, clamped to 1, and a distance of 1. A lane of zero length acts as a circle
            // around its start.
            return glm::distance(point, from + span * t);
        }
    };

    const EnvironmentPlan& plan_;
    const LevelViewGuard& guard_;
    std::vector<Footprint> taken_;
    std::vector<Lane> lanes_;
};

// Drops the height; the result's y is the world's z. OnGround is the way back and puts the point
// at ground height, whatever height it had before.
glm::vec2 Flat(glm::vec3 point) {
    return {point.x, point.z};
}

glm::vec3 OnGround(glm::vec2 point) {
    return {point.x, EnvironmentGroundY(), point.y};
}

// ---- planning steps ----

constexpr float kInflowPoolRadius = 0.42f;
constexpr float kOutflowPoolRadius = 0.72f;

// Derives the outer piece and its pool from a border cell and the direction away from the board.
// Nothing is tested, since the level dictates the place.
Waterway WaterwayAt(const EnvironmentSite::End& end, bool in) {
    Waterway way;
    way.end = end;
    way.in = in;
    way.piece = end.cell + end.outward;
    // The piece's R0 side (+z) faces the board: +z turned by yaw is (sin yaw, 0, cos yaw).
    const glm::vec3 back = -end.outward;
    // An end facing +x has its back towards -x, which gives atan2(-1, 0), or -90 degrees.
    way.yaw = glm::degrees(std::atan2(back.x, back.z));
    way.poolRadius = in ? kInflowPoolRadius : kOutflowPoolRadius;
    // The centre is 1.857 from the cell for an inflow and 2.112 for an outflow. Moving out by 0.85
    // of the radius leaves the near rim slightly closer than 1.5, so the pool reaches a little
    // under the piece's far end.
    way.pool = end.cell + end.outward * (1.5f + way.poolRadius * 0.85f);
    way.pool.y = EnvironmentGroundY();
    return way;
}

// Must be the first step: it takes its ground without asking, and the stream and the lagoon look
// at plan.waterways to choose their side.
void PlanWaterways(EnvironmentPlan& plan, Layout& layout) {
    if (plan.site.source) plan.waterways.push_back(WaterwayAt(*plan.site.source, true));
    for (const EnvironmentSite::End& outlet : plan.site.outlets)
        plan.waterways.push_back(WaterwayAt(outlet, false));
    for (const Waterway& way : plan.waterways) {
        // The lane runs from the border cell to the pool's centre, which keeps scenery off the
        // channel between them.
        layout.Reserve(Flat(way.end.cell), Flat(way.pool), 0.7f);
        layout.Take(Flat(way.pool), way.poolRadius + 0.3f);
    }
}

// Compares x only, because the stream and the shore run the whole depth of the ground and would
// meet a waterway at any z.
bool NearWaterway(const EnvironmentPlan& plan, float x, float reach) {
    for (const Waterway& way : plan.waterways)
        if (std::abs(way.pool.x - x) < reach || std::abs(way.piece.x - x) < reach) return true;
    return false;
}

// A stream along z beside the board, on the side without channels if there is one.
void PlanStream(EnvironmentPlan& plan, Layout& layout, engine::Random& random) {
    const float left = plan.site.min.x - random.Range(1.5f, 2.0f);
    const float right = plan.site.max.x + random.Range(1.5f, 2.0f);
    std::optional<float> x;
    // A random draw decides which side is tried first. If waterways are near both, the level gets
    // no stream.
    for (const float candidate : random.Value() < 0.5f ? std::array{left, right} : std::array{right, left})
        if (!NearWaterway(plan, candidate, 2.0f)) {
            x = candidate;
            break;
        }
    if (!x) return;
    StreamCourse stream;
    stream.halfWidth = 0.38f;
    const float phase = random.Range(0.0f, 6.0f);
    // The course starts and ends about a unit beyond the ground so that no end shows. It sways by
    // 0.35, so at the closest offset of 1.5 its edge still stays 0.77 from the plinth.
    for (float z = plan.groundMin.y - 1.0f; z <= plan.groundMax.y + 1.0f; z += 0.8f)
        stream.points.push_back(OnGround({*x + 0.35f * std::sin(z * 0.45f + phase), z}));
    // One lane for each pair of neighbouring points, so the reserved strip follows the bends.
    for (size_t i = 1; i < stream.points.size(); ++i)
        layout.Reserve(Flat(stream.points[i - 1]), Flat(stream.points[i]), stream.halfWidth + 0.15f);
    // The bridge where the stream passes the board's middle, if it shows there.
    const float middle = plan.site.Centre().y + random.Range(-1.0f, 1.0f);
    // Repeats the formula of the course above with the same phase. Change both together, or the
    // bridge will stand beside the water.
    const glm::vec3 crossing = OnGround({*x + 0.35f * std::sin(middle * 0.45f + phase), middle});
    // Claim would always fail here, since the stream's own lane is already reserved.
    if (layout.Clear(crossing, 0.5f, 0.4f)) stream.bridge = crossing;
    plan.stream = stream;
}

// The lagoon's water beyond a shore line beside the board.
void PlanLagoon(EnvironmentPlan& plan, engine::Random& random) {
    // The left side is preferred and the right is used only if a waterway is near the left. With
    // both blocked shoreX stays empty, and the later steps then plan no shore.
    const float left = plan.site.min.x - random.Range(1.8f, 2.4f);
    const float right = plan.site.max.x + random.Range(1.8f, 2.4f);
    for (const float candidate : {left, right})
        if (!NearWaterway(plan, candidate, 1.8f)) {
            plan.shoreX = candidate;
            return;
        }
}

// A fenced pasture beside the board, where its picture keeps clear.
void PlanPasture(EnvironmentPlan& plan, Layout& layout, engine::Random& random) {
    // Half the field's width and depth.
    const glm::vec2 half{1.15f, 1.0f};
    // The nearest of many spots around the board where it fits.
    std::vector<glm::vec2> candidates;
    for (int i = 0; i < 500; ++i) {
        const glm::vec2 spot{random.Range(plan.site.min.x - 6.0f, plan.site.max.x + 6.0f),
                             random.Range(plan.site.min.y - 4.0f, plan.site.max.y + 4.0f)};
        // Half the field's diagonal is about 1.52, so centres nearer than about 1.82 are dropped.
        // At that distance the field cannot reach the plinth from any side.
        if (plan.site.DistanceFromBoard(spot) > glm::length(half) + 0.3f) candidates.push_back(spot);
    }
    // Sorted by distance, so the first spot that fits below is also the nearest of those drawn.
    std::sort(candidates.begin(), candidates.end(), [&](glm::vec2 a, glm::vec2 b) {
        return plan.site.DistanceFromBoard(a) < plan.site.DistanceFromBoard(b);
    });
    for (const glm::vec2 spot : candidates) {
        // The whole field shows clear, sheep and all, and stands on free ground.
        bool fits = true;
        for (int i = 0; i <= 4 && fits; ++i)
            for (int j = 0; j <= 4 && fits; ++j) {
                // Tests a grid of 5 x 5 points from edge to edge: i = 0 to 4 gives -1, -0.5, 0,
                // 0.5 and 1 times the half size.
                const glm::vec2 at = spot + glm::vec2((static_cast<float>(i) / 2.0f - 1.0f) * half.x,
                                                      (static_cast<float>(j) / 2.0f - 1.0f) * half.y);
                fits = layout.Free(at, 0.15f) && layout.Clear(OnGround(at), 0.15f, 0.35f);
            }
        if (!fits) continue;
        PastureArea pasture;
        pasture.centre = OnGround(spot);
        pasture.half = half;
        const int sheep = random.Range(2, 5);
        for (int i = 0; i < sheep; ++i) {
            // The margins keep the sheep off the fence.
            const glm::vec2 inside{random.Range(-half.x + 0.45f, half.x - 0.45f),
                                   random.Range(-half.y + 0.4f, half.y - 0.4f)};
            pasture.sheep.push_back(OnGround(spot + inside));
        }
        // A circle around the whole rectangle, 1.62 in radius, so the ground just outside the
        // fence's long sides stays empty too.
        layout.Take(spot, glm::length(half) + 0.1f);
        plan.pasture = pasture;
        return;
    }
}

void PlanWindmill(EnvironmentPlan& plan, Layout& layout, engine::Random& random) {
    // Checked() repeats this radius and height as plain numbers; keep them the same.
    constexpr float kRadius = 0.6f;
    constexpr float kHeight = 2.45f;
    for (int attempt = 0; attempt < 200; ++attempt) {
        const float side = random.Value() < 0.5f ? -1.0f : 1.0f;
        const glm::vec2 centre = plan.site.Centre();
        const glm::vec2 spot{centre.x + side * random.Range(2.5f, 7.0f),
                             centre.y + random.Range(-2.5f, 4.5f)};
        // Slightly stricter than the layout, which would accept 0.6 + 0.25 = 0.85. If all the
        // attempts fail, the plan has no windmill.
        if (plan.site.DistanceFromBoard(spot) < 0.9f) continue;
        if (layout.Claim(OnGround(spot), kRadius, kHeight)) {
            plan.windmill = OnGround(spot);
            return;
        }
    }
}

// Spots just beside the board where the seasons' decorations stand.
std::vector<glm::vec3> SeasonSpots(Layout& layout, const EnvironmentPlan& plan, engine::Random& random) {
    // Up to five spots. They are claimed in the layout, so other scenery keeps off them whichever
    // decorations are shown.
    std::vector<glm::vec3> spots;
    for (int attempt = 0; attempt < 400 && spots.size() < 5; ++attempt) {
        const glm::vec2 point{random.Range(plan.site.min.x - 2.0f, plan.site.max.x + 2.0f),
                              random.Range(plan.site.min.y - 1.6f, plan.site.max.y + 2.0f)};
        const float distance = plan.site.DistanceFromBoard(point);
        // The layout's clearance is the tighter limit near the board: a radius of 0.42 plus 0.25
        // means no spot is closer than 0.67.
        if (distance < 0.4f || distance > 1.8f) continue;
        if (layout.Claim(OnGround(point), 0.42f, 0.95f)) spots.push_back(OnGround(point));
    }
    return spots;
}

// Sets `to` equal to `at`. Kinds that need a second value overwrite it afterwards: lights store
// their far end there, gifts the colour of their ribbon.
PlacedProp Prop(PropKind kind, glm::vec3 at, float size, float turn, glm::vec4 color, float radius,
                float height) {
    PlacedProp prop;
    prop.kind = kind;
    prop.at = at;
    prop.to = at;
    prop.size = size;
    prop.turn = turn;
    prop.color = color;
    prop.radius = radius;
    prop.height = height;
    return prop;
}

// Christmas and Halloween decorations are planned on the same spots, into separate lists. The
// spots are claimed already, so the smaller pieces are tested against the screen only.
void PlanSeasons(EnvironmentPlan& plan, Layout& layout, engine::Random& random) {
    constexpr std::array<glm::vec4, 4> kPapers{{{0.95f, 0.50f, 0.42f, 1},
                                                {0.56f, 0.82f, 0.70f, 1},
                                                {0.52f, 0.72f, 0.95f, 1},
                                                {0.99f, 0.84f, 0.42f, 1}}};
    const std::vector<glm::vec3> spots = SeasonSpots(layout, plan, random);
    for (size_t i = 0; i < spots.size(); ++i) {
        const glm::vec3 at = spots[i];
        const float turn = random.Range(0.0f, 6.0f);
        plan.christmas.push_back(
            Prop(PropKind::Fir, at, random.Range(0.85f, 1.05f), turn, glm::vec4(1.0f), 0.36f, 0.95f));
        const int gifts = random.Range(1, 4);
        for (int g = 0; g < gifts; ++g) {
            const float angle = random.Range(0.0f, glm::two_pi<float>());
            // At 0.3 from the fir, with a radius of 0.1, a gift stays inside the 0.42 claimed for
            // the spot. The paper colours start one further at each spot: gift 2 at spot 3 takes
            // colour (2 + 3) % 4 = 1.
            const glm::vec3 beside = at + glm::vec3(std::cos(angle), 0.0f, std::sin(angle)) * 0.3f;
            PlacedProp gift =
                Prop(PropKind::Gift, beside, random.Range(0.8f, 1.2f), angle,
                     kPapers[static_cast<size_t>(g + static_cast<int>(i)) % kPapers.size()], 0.1f, 0.2f);
            gift.to = glm::vec3(0.99f, 0.97f, 0.92f); // the ribbon
            if (layout.Clear(beside, 0.1f, 0.2f)) plan.christmas.push_back(gift);
        }
        const int pumpkins = random.Range(1, 4);
        for (int p = 0; p < pumpkins; ++p) {
            const glm::vec3 near =
                at + glm::vec3(random.Range(-0.25f, 0.25f), 0.0f, random.Range(-0.25f, 0.25f));
            // The first pumpkin is the big one, and the others stay smaller than it.
            const float size = p == 0 ? 1.5f : random.Range(0.8f, 1.15f);
            if (layout.Clear(near, 0.13f * size, 0.2f * size))
                plan.halloween.push_back(Prop(PropKind::Pumpkin, near, size, random.Range(-0.4f, 0.4f),
                                              glm::vec4(1.0f), 0.13f * size, 0.2f * size));
        }
    }
    // Strings of lights between neighbouring firs that stand on the same side of the board.
    for (size_t i = 0; i + 1 < spots.size(); ++i) {
        // The break ends the search at the first partner between 1 and 3.5 away, so a spot starts
        // at most one string, though it may be the far end of others.
        for (size_t j = i + 1; j < spots.size(); ++j) {
            const float apart = glm::distance(Flat(spots[i]), Flat(spots[j]));
            if (apart < 1.0f || apart > 3.5f) continue;
            PlacedProp lights = Prop(PropKind::Lights, spots[i] + glm::vec3(0.0f, 0.62f, 0.0f), 1.0f, 0.0f,
                                     glm::vec4(1.0f), 0.05f, 0.7f);
            lights.to = spots[j] + glm::vec3(0.0f, 0.62f, 0.0f);
            plan.christmas.push_back(lights);
            break;
        }
    }
}

void PlanBirds(EnvironmentPlan& plan, Layout& layout, engine::Random& random) {
    const int count = random.Range(3, 6);
    if (plan.pasture) {
        // On the pasture's front rail, where they show.
        const PastureArea& pasture = *plan.pasture;
        for (int i = 0; i < count; ++i) {
            // Spreads the birds evenly over the rail, leaving 0.3 free at both ends. Four birds on
            // a half width of 1.15 sit at about -0.64, -0.21, 0.21 and 0.64.
            const float x =
                -pasture.half.x + 0.3f +
                (pasture.half.x * 2.0f - 0.6f) * (static_cast<float>(i) + 0.5f) / static_cast<float>(count);
            const glm::vec3 perch = pasture.centre + glm::vec3(x, 0.3f, -pasture.half.y);
            // The pasture has taken this ground, so only the screen is tested.
            if (layout.Clear(perch, 0.1f, 0.15f)) plan.birds.push_back(perch);
        }
        // One bird on the rail is enough. Only when none shows there do the birds go to the
        // ground, as in themes without a pasture.
        if (!plan.birds.empty()) return;
    }
    for (int attempt = 0; attempt < 300 && static_cast<int>(plan.birds.size()) < count; ++attempt) {
        const glm::vec2 point{random.Range(plan.site.min.x - 2.5f, plan.site.max.x + 2.5f),
                              random.Range(plan.site.min.y - 1.5f, plan.site.max.y + 2.0f)};
        const float distance = plan.site.DistanceFromBoard(point);
        // The lower limit equals a bird's radius of 0.1 plus the board's clearance of 0.25.
        if (distance < 0.35f || distance > 2.5f) continue;
        if (layout.Claim(OnGround(point), 0.1f, 0.15f)) plan.birds.push_back(OnGround(point));
    }
}

// What Scatter needs to know about one kind. Radius and height are for size 1 and are multiplied
// by a size drawn between the two values of `size`; density is pieces per square unit.
struct ScatterKind {
    PropKind kind;
    float density;
    float radius;
    float height;
    glm::vec2 size;
};

void Scatter(EnvironmentPlan& plan, Layout& layout, engine::Random& random, const ScatterKind& kind) {
    const EnvironmentTheme& theme = *plan.theme;
    const glm::vec2 extent = plan.groundMax - plan.groundMin;
    // The cap keeps large grounds affordable: 1500 square units at 0.3 would ask for 450 and get
    // 400.
    const int wanted = std::min(static_cast<int>(extent.x * extent.y * kind.density), 400);
    int placed = 0;
    // With 25 attempts for each wanted piece, the loop also ends on crowded ground, with fewer
    // pieces placed.
    for (int attempt = 0; attempt < wanted * 25 && placed < wanted; ++attempt) {
        const glm::vec2 point{random.Range(plan.groundMin.x, plan.groundMax.x),
                              random.Range(plan.groundMin.y, plan.groundMax.y)};
        // Far from the board only wide screens look: a third as much there.
        if (plan.site.DistanceFromBoard(point) > kNearBand && random.Value() < 0.67f) continue;
        // Drawn before the claim, because the footprint and the height to test depend on it.
        const float size = random.Range(kind.size.x, kind.size.y);
        if (!layout.Claim(OnGround(point), kind.radius * size, kind.height * size)) continue;
        // Kinds without a case below stay white.
        glm::vec4 color{1.0f};
        switch (kind.kind) {
        case PropKind::Bush:
            color = Shade(theme.bush, random.Range(0.92f, 1.06f));
            break;
        case PropKind::Grass:
        case PropKind::Reeds:
            color = theme.grass;
            break;
        case PropKind::Flowers:
            // With an empty list there is no valid index to draw.
            if (!theme.flowers.empty())
                color = theme.flowers[static_cast<size_t>(
                    random.Range(0, static_cast<int>(theme.flowers.size())))];
            break;
        default:
            break;
        }
        plan.props.push_back(Prop(kind.kind, OnGround(point), size, random.Range(0.0f, glm::two_pi<float>()),
                                  color, kind.radius * size, kind.height * size));
        ++placed;
    }
}

// Reeds and rocks along the stream's banks and the pools' rims.
void DressWaterside(EnvironmentPlan& plan, Layout& layout, engine::Random& random) {
    // Collects candidate points first: both banks at each point of the stream, and five random
    // places around each outflow pool. Inflow pools get none.
    std::vector<glm::vec2> banks;
    if (plan.stream)
        for (const glm::vec3& point : plan.stream->points)
            for (const float side : {-1.0f, 1.0f})
                banks.push_back(Flat(point) + glm::vec2(side * (plan.stream->halfWidth + 0.28f), 0.0f));
    for (const Waterway& way : plan.waterways)
        if (!way.in)
            for (int i = 0; i < 5; ++i) {
                const float angle = random.Range(0.0f, glm::two_pi<float>());
                // At 0.55 from the rim these clear the pool's own footprint, which needs 0.3 plus
                // the 0.16 radius claimed below.
                banks.push_back(Flat(way.pool) +
                                glm::vec2(std::cos(angle), std::sin(angle)) * (way.poolRadius + 0.55f));
            }
    for (const glm::vec2 bank : banks) {
        if (random.Value() < 0.45f) continue;
        // The jitter breaks up the even spacing and also decides which stream banks are used:
        // their offset of 0.28 is just under the 0.31 that the reserved lane and the radius ask
        // for.
        const glm::vec2 at = bank + glm::vec2(random.Range(-0.1f, 0.1f), random.Range(-0.25f, 0.25f));
        // Themes with cacti get rocks only, and the second draw is then skipped.
        const bool reeds =
            plan.theme->look.tree != ChapterMenuLandscape::Look::Tree::Cactus && random.Value() < 0.7f;
        if (!layout.Claim(OnGround(at), 0.16f, reeds ? 0.5f : 0.2f)) continue;
        // The footprint is claimed for full size, and the size drawn is at most 1, so the piece
        // stays within it.
        plan.props.push_back(Prop(reeds ? PropKind::Reeds : PropKind::Rock, OnGround(at),
                                  random.Range(0.6f, 1.0f), random.Range(0.0f, 6.0f), plan.theme->grass,
                                  0.16f, reeds ? 0.5f : 0.2f));
    }
}

void PlanFeatureProps(EnvironmentPlan& plan, Layout& layout, engine::Random& random) {
    const EnvironmentTheme& theme = *plan.theme;
    // Tries up to 400 spots in a band between `nearest` and `farthest` from the plinth until
    // `count` pieces stand. A count of 0 makes no random draws, so themes without the feature are
    // unaffected.
    const auto place = [&](PropKind kind, int count, float radius, float height, float nearest,
                           float farthest) {
        for (int attempt = 0; attempt < 400 && count > 0; ++attempt) {
            const glm::vec2 centre = plan.site.Centre();
            const glm::vec2 point{centre.x + random.Range(-9.0f, 9.0f), centre.y + random.Range(-5.0f, 6.0f)};
            const float distance = plan.site.DistanceFromBoard(point);
            if (distance < nearest || distance > farthest) continue;
            if (!layout.Claim(OnGround(point), radius, height)) continue;
            plan.props.push_back(Prop(kind, OnGround(point), 1.0f, random.Range(-0.6f, 0.6f), theme.look.rock,
                                      radius, height));
            --count;
        }
    };
    place(PropKind::Snowman, theme.snowmen, 0.25f, 0.9f, 0.6f, 4.0f);
    place(PropKind::Lantern, theme.lanterns, 0.22f, 0.66f, 0.5f, 3.5f);
    // Palms gather round the pools of the dunes.
    if (theme.palms > 0.0f && !theme.lagoon)
        for (const Waterway& way : plan.waterways)
            for (int i = 0; i < 3; ++i) {
                const float angle = random.Range(0.0f, glm::two_pi<float>());
                const glm::vec2 at =
                    Flat(way.pool) + glm::vec2(std::cos(angle), std::sin(angle)) * (way.poolRadius + 0.7f);
                if (layout.Claim(OnGround(at), 0.4f, 1.5f))
                    plan.props.push_back(Prop(PropKind::Palm, OnGround(at), random.Range(0.9f, 1.2f), angle,
                                              glm::vec4(1.0f), 0.4f, 1.5f));
            }
    // Palms line the lagoon's shore.
    if (plan.shoreX) {
        // The palms stand 0.7 from the line on the board's side. With a radius of 0.4 that leaves
        // 0.3 to the water, which Free would otherwise refuse.
        const bool waterRight = *plan.shoreX > plan.site.Centre().x;
        // Steps of at least 1.3 are wider than two palm footprints, so neighbours in the row do
        // not block one another.
        for (float z = plan.groundMin.y + 1.0f; z < plan.groundMax.y - 1.0f; z += random.Range(1.3f, 2.4f)) {
            const glm::vec2 at{*plan.shoreX + (waterRight ? -0.7f : 0.7f), z};
            if (layout.Claim(OnGround(at), 0.4f, 1.5f))
                plan.props.push_back(Prop(PropKind::Palm, OnGround(at), random.Range(0.9f, 1.25f), 0.0f,
                                          glm::vec4(1.0f), 0.4f, 1.5f));
        }
    }
}

} // namespace

// ---- the plan ----

std::vector<PlacedProp> EnvironmentPlan::Checked() const {
    // Gathers the planned pieces into one list with their radius and height, in the form
    // KeepsClear takes. The windmill and the birds go in as rocks of their own dimensions, so do
    // not read the kind as what is drawn. The pasture is represented by its four corners.
    std::vector<PlacedProp> checked = props;
    checked.insert(checked.end(), christmas.begin(), christmas.end());
    checked.insert(checked.end(), halloween.begin(), halloween.end());
    if (windmill)
        checked.push_back(Prop(PropKind::Rock, *windmill, 1.0f, 0.0f, glm::vec4(1.0f), 0.6f, 2.45f));
    if (pasture)
        for (int corner = 0; corner < 4; ++corner)
            checked.push_back(
                Prop(PropKind::Fence,
                     pasture->centre + glm::vec3(corner & 1 ? pasture->half.x : -pasture->half.x, 0.0f,
                                                 corner & 2 ? pasture->half.y : -pasture->half.y),
                     1.0f, 0.0f, glm::vec4(1.0f), 0.1f, 0.35f));
    for (const glm::vec3& bird : birds)
        checked.push_back(Prop(PropKind::Rock, bird, 1.0f, 0.0f, glm::vec4(1.0f), 0.08f, 0.15f));
    return checked;
}

EnvironmentPlan PlanEnvironment(const LevelAsset& level) {
    EnvironmentPlan plan;
    plan.site = EnvironmentSite::Of(level);
    // Points into the static table, so copies of the plan may share it.
    plan.theme = &ThemeOf(plan.site.chapter);
    plan.groundMin = plan.site.min - glm::vec2(kGroundReachSides.x, kGroundReachFront);
    plan.groundMax = plan.site.max + glm::vec2(kGroundReachSides.x, kGroundReachBack);
    // The seed depends on the chapter and level alone, so a level gets the same surroundings each
    // time. The different factors keep swapped numbers apart: chapter 1 level 2 adds 16847,
    // chapter 2 level 1 adds 9937.
    engine::Random random(0x5ce'4e00u + static_cast<uint64_t>(plan.site.chapter) * 1009u +
                          static_cast<uint64_t>(plan.site.level) * 7919u);
    const LevelViewGuard guard(plan.site);
    // The layout reads the plan through a reference, so the site and ground limits above have to
    // be filled in first.
    Layout layout(plan, guard);
    const EnvironmentTheme& theme = *plan.theme;

    // Early steps get the better ground. Waterways come first because they cannot move, the stream
    // and the shore next because they cross the whole ground, then the large features, which need
    // the most free space. DressWaterside needs the finished stream and waterways.
    PlanWaterways(plan, layout);
    if (theme.stream) PlanStream(plan, layout, random);
    if (theme.lagoon) PlanLagoon(plan, random);
    if (theme.pasture) PlanPasture(plan, layout, random);
    if (theme.windmill) PlanWindmill(plan, layout, random);
    PlanSeasons(plan, layout, random);
    PlanBirds(plan, layout, random);
    PlanFeatureProps(plan, layout, random);
    DressWaterside(plan, layout, random);

    const float treeHeight =
        theme.look.tree == ChapterMenuLandscape::Look::Tree::Cactus ? 1.25f : SceneryKit::kTreeHeight * 0.75f;
    // The order is the order of claiming: trees and palms before small tufts, which fit into the
    // gaps. Palms are listed twice and at most one entry is active: early without a lagoon, or
    // last and at 0.3 of the density with one.
    const std::array<ScatterKind, 8> kinds{{
        {PropKind::Tree, theme.trees, 0.55f, treeHeight, {0.75f, 1.2f}},
        {PropKind::Palm, theme.lagoon ? 0.0f : theme.palms, 0.45f, 1.5f, {0.85f, 1.15f}},
        {PropKind::Haystack, theme.haystacks, 0.3f, 0.42f, {0.9f, 1.1f}},
        {PropKind::Bush, theme.bushes, 0.3f, 0.32f, {0.7f, 1.3f}},
        {PropKind::Rock, theme.rocks, 0.3f, 0.22f, {0.6f, 1.4f}},
        {PropKind::Flowers, theme.flowerPatches, 0.2f, 0.2f, {1.0f, 1.0f}},
        {PropKind::Grass, theme.grassTufts, 0.1f, 0.18f, {1.0f, 1.0f}},
        {PropKind::Palm, theme.lagoon ? theme.palms * 0.3f : 0.0f, 0.45f, 1.5f, {0.85f, 1.15f}},
    }};
    for (const ScatterKind& kind : kinds)
        if (kind.density > 0.0f) Scatter(plan, layout, random, kind);
    return plan;
}

} // namespace rivulet::game
