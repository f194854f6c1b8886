/*
 * Builds the water meshes: flat sheets shaped like the channels, and a curved sheet with a splash
 * for a waterfall. Each flat function numbers its vertices by hand, places them, joins them into
 * triangles and calls Build. Places must come before joins, because the winding and the strip
 * order are worked out from positions. Flat sheets lie at y = 0, so the water's height comes from
 * where the mesh is put. The waterfall is not flat, so it fills its own arrays and has its normals
 * calculated.
 */
#include "game/scenes/ModelsWater.h"

#include "game/scenes/Palette.h"
#include "game/scenes/PieceGeometry.h"

#include <array>
#include <cmath>
#include <glm/gtc/constants.hpp>
#include <vector>

namespace rivulet::game::ModelsWater {
namespace {

using PieceGeometry::kChannelHalf;
using PieceGeometry::kHalfCell;

constexpr float kW = kChannelHalf;
// Half-way between the channel side and the cell edge.
constexpr float kMid = (kChannelHalf + kHalfCell) * 0.5f;

// A surface under construction: numbered vertices and the triangles between them.
class Surface {
public:
    // The count is fixed here: vertex numbers must stay below it, since Place and Triangle index
    // without a check.
    explicit Surface(int vertexCount) : positions_(static_cast<size_t>(vertexCount)) {}

    // Has to run for a vertex before any triangle uses it; moving one afterwards would not revisit
    // the winding already chosen.
    void Place(int vertex, float x, float z) { positions_[static_cast<size_t>(vertex)] = {x, 0.0f, z}; }

    // Wound so the triangle faces up, whatever order it is given in.
    void Triangle(int a, int b, int c) {
        const glm::vec3 pa = positions_[static_cast<size_t>(a)];
        // A positive y means the corners run clockwise seen from above, the front side for the
        // renderer. Swapping two corners turns the triangle over without moving it.
        const glm::vec3 normal =
            glm::cross(positions_[static_cast<size_t>(b)] - pa, positions_[static_cast<size_t>(c)] - pa);
        if (normal.y < 0.0f) std::swap(b, c);
        indices_.insert(indices_.end(),
                        {static_cast<uint32_t>(a), static_cast<uint32_t>(b), static_cast<uint32_t>(c)});
    }
    // Corners go in order around the quad, in either direction, and it is split along a-c. Listed
    // crosswise, the two triangles would overlap.
    void Quad(int a, int b, int c, int d) {
        Triangle(a, b, c);
        Triangle(a, c, d);
    }

    // Joins two rows of vertices, each listed along its width in the same direction.
    void Strip(const std::vector<int>& from, const std::vector<int>& to) {
        // i and j mark the last vertex used in each row. Every pass adds one triangle and moves
        // one of them on, giving from.size() + to.size() - 2 triangles: 4 between a pair and a row
        // of four.
        size_t i = 0;
        size_t j = 0;
        while (i + 1 < from.size() || j + 1 < to.size()) {
            // Step on whichever row's next vertex lies less far along, so triangles stay short;
            // ties go to `from`. The size tests come first, so a finished row is never read past
            // its end. Both rows are measured against `from`, whose first and last vertices must
            // therefore be different points.
            const bool advanceFrom =
                j + 1 >= to.size() || (i + 1 < from.size() && Along(from, i + 1) <= Along(to, j + 1, from));
            if (advanceFrom) {
                Triangle(from[i], from[i + 1], to[j]);
                ++i;
            } else {
                Triangle(from[i], to[j + 1], to[j]);
                ++j;
            }
        }
    }

    std::shared_ptr<engine::Mesh> Build(const char* name) {
        auto mesh = std::make_shared<engine::Mesh>(name);
        const size_t count = positions_.size();
        mesh->SetVertices(positions_);
        mesh->SetNormals(std::vector<glm::vec3>(count, glm::vec3(0, 1, 0)));
        // Colour alpha is 0 on all flat water, while the waterfall's vertices carry 1.
        mesh->SetColors(std::vector<glm::vec4>(count, glm::vec4(glm::vec3(Palette::kWater), 0.0f)));
        mesh->SetIndices(indices_);
        return mesh;
    }

private:
    // How far along a row (from its first vertex towards its last) a vertex lies, as a
    // fraction, so rows of different lengths interleave evenly.
    float Along(const std::vector<int>& row, size_t at) const { return Along(row, at, row); }
    // Projects the vertex onto the line between the reference row's ends: 0 at its first vertex, 1
    // at its last. Distance between the two rows drops out because only the part along that line
    // counts.
    float Along(const std::vector<int>& row, size_t at, const std::vector<int>& reference) const {
        const glm::vec3 start = positions_[static_cast<size_t>(reference.front())];
        const glm::vec3 end = positions_[static_cast<size_t>(reference.back())];
        const glm::vec3 across = end - start;
        return glm::dot(positions_[static_cast<size_t>(row[at])] - start, across) / glm::dot(across, across);
    }

    std::vector<glm::vec3> positions_;
    std::vector<uint32_t> indices_;
};

} // namespace

std::shared_ptr<engine::Mesh> StraightSurface() {
    Surface surface(10);
    for (int k = 0; k < 5; ++k) {
        // Five rows 0.25 apart, from the +z edge back over a length of 1.
        const float z = kHalfCell - 0.25f * static_cast<float>(k);
        surface.Place(2 * k, -kW, z);
        surface.Place(2 * k + 1, kW, z);
        // Row k holds vertices 2k (-x side) and 2k + 1 (+x side). The quad joins it to the row
        // before, so row 0 has nothing to join.
        if (k > 0) surface.Quad(2 * k - 2, 2 * k - 1, 2 * k + 1, 2 * k);
    }
    return surface.Build("Water Straight");
}

std::shared_ptr<engine::Mesh> StraightLongSurface() {
    // 25 rows of two take numbers 0 to 49, and the five middle pairs take 50 to 59.
    Surface surface(60);
    constexpr int kRows = 25;
    // The rows that also hold a middle pair, and that pair's numbers (left, right).
    constexpr std::array<std::array<int, 3>, 5> kMiddle{
        {{4, 50, 51}, {8, 52, 53}, {12, 54, 55}, {16, 56, 57}, {20, 58, 59}}};
    std::vector<std::vector<int>> rows;
    for (int k = 0; k < kRows; ++k) {
        // 24 steps of 1/24 cover the same length as the short version, with rows much closer
        // together.
        const float z = kHalfCell - static_cast<float>(k) / static_cast<float>(kRows - 1);
        surface.Place(2 * k, -kW, z);
        surface.Place(2 * k + 1, kW, z);
        std::vector<int> row{2 * k, 2 * k + 1};
        for (const auto& [band, left, right] : kMiddle) {
            if (band != k) continue;
            surface.Place(left, -kW / 3.0f, z);
            surface.Place(right, kW / 3.0f, z);
            // Listed from -x to +x like the plain rows, since Strip needs both rows to run the
            // same way.
            row = {2 * k, left, right, 2 * k + 1};
        }
        rows.push_back(row);
    }
    // Only done once all rows are placed. Two plain rows give 2 triangles; a plain row beside one
    // with a middle pair gives 4, and the middle vertices are shared by the strips on both sides,
    // so no crack opens there.
    for (int k = 1; k < kRows; ++k)
        surface.Strip(rows[static_cast<size_t>(k - 1)], rows[static_cast<size_t>(k)]);
    return surface.Build("Water Straight Long");
}

std::shared_ptr<engine::Mesh> CornerSurface() {
    // The bend's centre is the tile corner between the R90 (+x) and R180 (-z) edges.
    Surface surface(10);
    // In these vectors y stands for z.
    const glm::vec2 centre{kHalfCell, -kHalfCell};
    for (int k = 0; k < 5; ++k) {
        // Steps of 22.5 degrees. At k = 0 the direction is -x, which puts the row on the R180
        // edge; at k = 4 it is +z, which puts it on the R90 edge.
        const float angle = glm::half_pi<float>() * static_cast<float>(k) / 4.0f;
        const glm::vec2 out{-std::cos(angle), std::sin(angle)};
        // Even numbers follow the inside of the bend and odd ones the outside, a channel's width
        // apart.
        const glm::vec2 inner = centre + out * (PieceGeometry::kBendRadius - kW);
        const glm::vec2 outer = centre + out * (PieceGeometry::kBendRadius + kW);
        surface.Place(2 * k, inner.x, inner.y);
        surface.Place(2 * k + 1, outer.x, outer.y);
        if (k > 0) surface.Quad(2 * k - 2, 2 * k - 1, 2 * k + 1, 2 * k);
    }
    return surface.Build("Water Corner");
}

// Arms towards R0, R90 and R180, closed on the -x side. The numbers do not follow position, so the
// calls that join them have to be read against the places given here.
std::shared_ptr<engine::Mesh> TeeSurface() {
    Surface surface(16);
    // Splits the crossing into three equal columns between its sides.
    const float third = kW / 3.0f;
    surface.Place(0, -kW, kHalfCell);
    surface.Place(1, kW, kHalfCell);
    surface.Place(4, -kW, kW);
    surface.Place(10, -third, kW);
    surface.Place(14, third, kW);
    surface.Place(3, kW, kW);
    surface.Place(7, -kW, -kW);
    surface.Place(15, -third, -kW);
    surface.Place(11, third, -kW);
    surface.Place(6, kW, -kW);
    surface.Place(13, kMid, kW);
    surface.Place(12, kMid, -kW);
    surface.Place(2, kHalfCell, kW);
    surface.Place(5, kHalfCell, -kW);
    surface.Place(8, -kW, -kHalfCell);
    surface.Place(9, kW, -kHalfCell);

    // From the two-vertex edge to the crossing's row of four, where the fractions along are 0,
    // 1/3, 2/3 and 1. This gives triangles 0-10-4, 0-14-10, 0-1-14 and 1-3-14.
    surface.Strip({0, 1}, {4, 10, 14, 3});
    surface.Quad(4, 10, 15, 7);
    surface.Quad(10, 14, 11, 15);
    surface.Quad(14, 3, 6, 11);
    surface.Quad(3, 13, 12, 6);
    surface.Quad(13, 2, 5, 12);
    // Uses the crossing's four vertices again, not just its corners, so the seam matches on both
    // sides.
    surface.Strip({7, 15, 11, 6}, {8, 9});
    return surface.Build("Water Tee");
}

// `sideReach` is how far the two side arms extend along x from the centre. It should be more than
// kW: at kW they shrink to nothing, and below it they fold back over the crossing.
std::shared_ptr<engine::Mesh> CrossSurface(float sideReach) {
    Surface surface(18);
    surface.Place(0, -kW, kHalfCell);
    surface.Place(1, kW, kHalfCell);
    surface.Place(12, -kW, kMid);
    surface.Place(16, kW, kMid);
    surface.Place(5, -sideReach, kW);
    surface.Place(4, -kW, kW);
    surface.Place(3, kW, kW);
    surface.Place(2, sideReach, kW);
    surface.Place(14, -kW, 0.0f);
    surface.Place(15, kW, 0.0f);
    surface.Place(9, -sideReach, -kW);
    surface.Place(8, -kW, -kW);
    surface.Place(7, kW, -kW);
    surface.Place(6, sideReach, -kW);
    surface.Place(13, -kW, -kMid);
    surface.Place(17, kW, -kMid);
    surface.Place(10, -kW, -kHalfCell);
    surface.Place(11, kW, -kHalfCell);

    surface.Quad(0, 1, 16, 12); // R0 arm
    surface.Quad(12, 16, 3, 4);
    surface.Quad(4, 3, 15, 14); // the crossing
    surface.Quad(14, 15, 7, 8);
    surface.Quad(8, 7, 17, 13); // R180 arm
    surface.Quad(13, 17, 11, 10);
    // The crossing is split at z = 0, so this arm meets it along three vertices (3, 15, 7) but
    // ends in two. Three triangles use all five; a single quad would skip 15 and leave an
    // unmatched vertex on the seam.
    surface.Triangle(3, 2, 15); // R90 arm
    surface.Triangle(15, 2, 6);
    surface.Triangle(15, 6, 7);
    surface.Triangle(5, 4, 14); // R270 arm
    surface.Triangle(5, 14, 9);
    surface.Triangle(9, 14, 8);
    return surface.Build("Water Cross");
}

std::shared_ptr<engine::Mesh> WaterfallCurtain() {
    // The sheet's profile from the lip down (height, reach), and its columns across.
    constexpr std::array<glm::vec2, 6> kProfile{{{0.016f, -0.03f},
                                                 {0.012f, 0.025f},
                                                 {-0.012f, 0.06f},
                                                 {-0.05f, 0.085f},
                                                 {-0.10f, 0.10f},
                                                 {-0.152f, 0.108f}}};
    // Five columns across the channel's full width, in even steps of half of kW.
    constexpr std::array<float, 5> kColumns{-kW, -kW * 0.5f, 0.0f, kW * 0.5f, kW};
    // The splash ring at the foot.
    constexpr int kSplashSides = 8;
    // The ring is squashed to 0.7 along z, so it runs from z = 0.031 to 0.269 and surrounds the
    // sheet's foot at 0.108.
    constexpr float kSplashRadius = 0.17f;
    constexpr glm::vec2 kSplashCentre{0.0f, 0.15f};
    // Just 0.002 below the sheet's lowest row, so the foot all but touches the splash.
    constexpr float kSplashY = -0.154f;

    std::vector<glm::vec3> positions;
    std::vector<glm::vec4> colors;
    std::vector<uint32_t> indices;
    // Vertex numbers run row by row, five to a row: row 2, column 3 is 13. The loop that places
    // them must keep this order.
    const auto at = [&](size_t row, size_t column) {
        return static_cast<uint32_t>(row * kColumns.size() + column);
    };
    for (size_t row = 0; row < kProfile.size(); ++row) {
        // Foam at the lip and the foot, clearer water between.
        const float foam = row == 0 ? 0.75f : row + 1 == kProfile.size() ? 0.6f : 0.2f;
        for (float x : kColumns) {
            // In the profile x is the height and y the reach, which become the mesh's y and z.
            positions.emplace_back(x, kProfile[row].x, kProfile[row].y);
            colors.push_back(
                glm::vec4(glm::mix(glm::vec3(Palette::kWater), glm::vec3(Palette::kWaterFoam), foam), 1.0f));
        }
    }
    for (size_t row = 0; row + 1 < kProfile.size(); ++row)
        for (size_t column = 0; column + 1 < kColumns.size(); ++column) {
            // Seen from outside the channel (+z) the sheet's front runs clockwise this way.
            indices.insert(indices.end(), {at(row, column), at(row + 1, column), at(row + 1, column + 1)});
            indices.insert(indices.end(), {at(row, column), at(row + 1, column + 1), at(row, column + 1)});
        }

    // Taken before the vertex is added, so it is that vertex's own number: 30, after 6 rows of 5.
    // The ring follows as 31 to 38.
    const auto centre = static_cast<uint32_t>(positions.size());
    positions.emplace_back(kSplashCentre.x, kSplashY, kSplashCentre.y);
    colors.push_back(glm::vec4(glm::vec3(Palette::kWaterFoam), 1.0f));
    for (int i = 0; i < kSplashSides; ++i) {
        const float angle = glm::two_pi<float>() * static_cast<float>(i) / kSplashSides;
        positions.emplace_back(kSplashCentre.x + std::cos(angle) * kSplashRadius, kSplashY,
                               kSplashCentre.y + std::sin(angle) * kSplashRadius * 0.7f);
        colors.push_back(
            glm::vec4(glm::mix(glm::vec3(Palette::kWater), glm::vec3(Palette::kWaterFoam), 0.5f), 1.0f));
    }
    for (int i = 0; i < kSplashSides; ++i) {
        const auto a = centre + 1 + static_cast<uint32_t>(i);
        // The remainder brings the last triangle back to the ring's first vertex: i = 7 joins 38
        // to 31.
        const auto b = centre + 1 + static_cast<uint32_t>((i + 1) % kSplashSides);
        indices.insert(indices.end(), {centre, b, a}); // clockwise seen from above
    }

    auto mesh = std::make_shared<engine::Mesh>("Waterfall Curtain");
    mesh->SetVertices(std::move(positions));
    mesh->SetColors(std::move(colors));
    mesh->SetIndices(std::move(indices));
    // The sheet bends, so one upward normal would not do as it does for flat water. This comes
    // last because it needs both the vertices and the triangles.
    mesh->RecalculateNormals();
    return mesh;
}

} // namespace rivulet::game::ModelsWater
