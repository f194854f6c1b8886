/*
 * Paints square pictures from circles, rounded rectangles, strokes and polygons. Draw lays a pale
 * disc and then one scene over it, while the close button and the banner's drop skip that
 * backdrop. Scene positions and widths are fractions of the picture's size, measured from its
 * centre with y growing downwards, so a scene scales with the size asked for. Later shapes cover
 * earlier ones, so the order of the calls is part of each drawing.
 */
#include "game/services/ads/HouseArt.h"

#include "game/widgets/MenuArt.h"

#include <cmath>

namespace rivulet::game::HouseArt {
namespace {

using namespace MenuArt;

constexpr glm::vec4 kMeadow{0.55f, 0.78f, 0.47f, 1.0f};
constexpr glm::vec4 kMeadowDark{0.40f, 0.64f, 0.36f, 1.0f};
constexpr glm::vec4 kSand{0.96f, 0.88f, 0.66f, 1.0f};
constexpr glm::vec4 kBark{0.55f, 0.40f, 0.28f, 1.0f};
constexpr glm::vec4 kPale{0.86f, 0.93f, 0.98f, 1.0f};

// Scales the opacity the colour already has instead of replacing it: 0.7 on a half-clear colour
// gives 0.35.
glm::vec4 Faded(glm::vec4 color, float alpha) {
    return {color.x, color.y, color.z, color.w * alpha};
}

// The disc spans 92% of the width, leaving a 4% margin on each side. Its shadow goes down first
// and shows below the lower edge.
void Backdrop(Picture& picture) {
    const glm::vec2 c = picture.Center();
    const float r = picture.Size().x * 0.46f;
    picture.FillCircle(c + glm::vec2(0.0f, r * 0.04f), r * 1.01f, kShadow, r * 0.08f);
    picture.FillCircle(c, r, kPale);
}

// The half argument is half the side, so 0.24 of the picture makes a tile 0.48 wide. The shadow
// must come before the face that covers it.
void StoneTile(Picture& picture, glm::vec2 center, float half, glm::vec4 color) {
    picture.FillRoundedRect(center - glm::vec2(half) + glm::vec2(0.0f, half * 0.1f),
                            center + glm::vec2(half) + glm::vec2(0.0f, half * 0.1f), half * 0.25f, kShadow,
                            half * 0.12f);
    picture.FillRoundedRect(center - glm::vec2(half), center + glm::vec2(half), half * 0.25f, color);
}

// The head reaches 2.2 widths past the end point, so callers stop the shaft short of where the tip
// should land. The two points must differ, as a zero-length direction cannot be normalised.
void Arrow(Picture& picture, glm::vec2 from, glm::vec2 to, float width, glm::vec4 color) {
    picture.StrokeSegment(from, to, width, color);
    const glm::vec2 direction = glm::normalize(to - from);
    const glm::vec2 side{-direction.y, direction.x};
    const float head = width * 2.2f;
    picture.FillPolygon({to + direction * head, to + side * head - direction * head * 0.2f,
                         to - side * head - direction * head * 0.2f},
                        color);
}

void TeePiece(Picture& picture) {
    const glm::vec2 c = picture.Center();
    const float s = picture.Size().x;
    StoneTile(picture, c, s * 0.24f, kStone);
    const float channel = s * 0.11f;
    // The channel runs in from the left and splits up and down.
    picture.StrokeSegment(c + glm::vec2(-s * 0.24f, 0.0f), c, channel, kWater);
    picture.StrokeSegment(c + glm::vec2(0.0f, -s * 0.24f), c + glm::vec2(0.0f, s * 0.24f), channel, kWater);
    // The head adds 0.022 * 2.2 = 0.048, so the tip lands at -0.262, just outside the tile's edge
    // at -0.24.
    Arrow(picture, c + glm::vec2(-s * 0.40f, 0.0f), c + glm::vec2(-s * 0.31f, 0.0f), s * 0.022f, kInk);
    Arrow(picture, c + glm::vec2(s * 0.05f, -s * 0.28f), c + glm::vec2(s * 0.05f, -s * 0.36f), s * 0.022f,
          kCoral);
    Arrow(picture, c + glm::vec2(s * 0.05f, s * 0.28f), c + glm::vec2(s * 0.05f, s * 0.36f), s * 0.022f,
          kCoral);
}

void Undo(Picture& picture) {
    const glm::vec2 c = picture.Center();
    const float s = picture.Size().x;
    StoneTile(picture, c + glm::vec2(s * 0.1f, s * 0.06f), s * 0.16f, kStone);
    picture.StrokeSegment(c + glm::vec2(s * 0.1f, -s * 0.1f), c + glm::vec2(s * 0.1f, s * 0.22f), s * 0.07f,
                          kWater);
    const float radius = s * 0.2f;
    // With y downwards, 190 to 330 degrees runs over the top through 270. The arrowhead sits on
    // the 190-degree end, about (-0.237, -0.055) from the picture's centre, so this start angle
    // and the one below must change together.
    picture.StrokeArc(c + glm::vec2(-s * 0.04f, -s * 0.02f), radius, s * 0.05f, 190.0f, 330.0f, kCoral);
    const float end = glm::radians(190.0f);
    const glm::vec2 tip =
        c + glm::vec2(-s * 0.04f, -s * 0.02f) + radius * glm::vec2(std::cos(end), std::sin(end));
    picture.FillPolygon({tip + glm::vec2(0.0f, s * 0.09f), tip + glm::vec2(-s * 0.07f, -s * 0.03f),
                         tip + glm::vec2(s * 0.07f, -s * 0.03f)},
                        kCoral);
}

// The drop is 1.5 sizes tall, from 0.75 above the centre to 0.75 below. The triangle's lower
// corners lie 0.49 sizes from the circle's centre, just inside its radius of 0.5, which hides the
// joint.
void Drop(Picture& picture, glm::vec2 center, float size, glm::vec4 color) {
    picture.FillCircle(center + glm::vec2(0.0f, size * 0.25f), size * 0.5f, color);
    picture.FillPolygon({center + glm::vec2(0.0f, -size * 0.75f),
                         center + glm::vec2(size * 0.45f, size * 0.05f),
                         center + glm::vec2(-size * 0.45f, size * 0.05f)},
                        color);
    picture.FillCircle(center + glm::vec2(-size * 0.18f, size * 0.12f), size * 0.12f,
                       {1.0f, 1.0f, 1.0f, 0.5f});
}

void Budget(Picture& picture) {
    const glm::vec2 c = picture.Center();
    const float s = picture.Size().x;
    Drop(picture, c + glm::vec2(-s * 0.12f, s * 0.02f), s * 0.2f, kWater);
    // Three turn marks, one spent.
    for (int i = 0; i < 3; ++i) {
        const glm::vec2 at = c + glm::vec2(s * 0.17f, -s * 0.14f + static_cast<float>(i) * s * 0.14f);
        picture.FillCircle(at, s * 0.05f, i == 0 ? Faded(kStone, 0.8f) : kCoral);
    }
}

void Island(Picture& picture) {
    const glm::vec2 c = picture.Center();
    const float s = picture.Size().x;
    for (int i = 0; i < 3; ++i) {
        const float y = c.y + s * (0.2f + 0.07f * static_cast<float>(i));
        // The arcs bulge upwards like ripples. The island is painted afterwards and covers the top
        // row's crests where they rise above 0.16.
        picture.StrokeArc({c.x - s * 0.22f, y}, s * 0.05f, s * 0.012f, 200.0f, 340.0f, Faded(kWater, 0.7f));
        picture.StrokeArc({c.x + s * 0.2f, y - s * 0.03f}, s * 0.05f, s * 0.012f, 200.0f, 340.0f,
                          Faded(kWater, 0.7f));
    }
    picture.FillRoundedRect(c + glm::vec2(-s * 0.3f, s * 0.02f), c + glm::vec2(s * 0.3f, s * 0.16f),
                            s * 0.07f, kSand);
    // Sits 0.06 higher than the sand, which leaves a strip of beach along the bottom.
    picture.FillRoundedRect(c + glm::vec2(-s * 0.27f, -s * 0.04f), c + glm::vec2(s * 0.27f, s * 0.1f),
                            s * 0.07f, kMeadow);
    picture.StrokeSegment(c + glm::vec2(s * 0.08f, s * 0.0f), c + glm::vec2(s * 0.08f, -s * 0.16f), s * 0.03f,
                          kBark);
    picture.FillCircle(c + glm::vec2(s * 0.08f, -s * 0.2f), s * 0.09f, kMeadowDark);
    picture.FillCircle(c + glm::vec2(-s * 0.12f, -s * 0.07f), s * 0.06f, kMeadowDark);
}

void DesignRoom(Picture& picture) {
    const glm::vec2 c = picture.Center();
    const float s = picture.Size().x;
    const float cell = s * 0.14f;
    for (int row = -1; row <= 1; ++row)
        for (int column = -1; column <= 1; ++column) {
            // The pitch is 1.12 cells and a tile is one cell wide, so neighbours keep a gap of
            // 0.12 cell.
            const glm::vec2 at =
                c + glm::vec2(static_cast<float>(column), static_cast<float>(row)) * cell * 1.12f;
            const bool chosen = row == 0 && column == 0;
            StoneTile(picture, at, cell * 0.5f, chosen ? kCoral : kStone);
        }
    // Comes after the tiles so the water crosses the whole middle row; it ends at 1.7 cells, just
    // past the outer tiles' edge at 1.62.
    picture.StrokeSegment(c + glm::vec2(-cell * 1.7f, 0.0f), c + glm::vec2(cell * 1.7f, 0.0f), s * 0.04f,
                          kWater);
    // A pencil over the corner.
    const glm::vec2 tip = c + glm::vec2(cell * 1.0f, -cell * 0.9f);
    picture.StrokeSegment(tip + glm::vec2(s * 0.04f, -s * 0.04f), tip + glm::vec2(s * 0.2f, -s * 0.2f),
                          s * 0.05f, kGold);
    picture.FillPolygon({tip, tip + glm::vec2(s * 0.06f, -s * 0.01f), tip + glm::vec2(s * 0.01f, -s * 0.06f)},
                        kInk);
}

} // namespace

Picture Draw(Illustration illustration, int size) {
    Picture picture(size, size);
    Backdrop(picture);
    // An illustration without a case here would come out as the bare disc. A new one also needs
    // its own sprite name in IllustrationName.
    switch (illustration) {
    case Illustration::TeePiece:
        TeePiece(picture);
        break;
    case Illustration::Undo:
        Undo(picture);
        break;
    case Illustration::Budget:
        Budget(picture);
        break;
    case Illustration::Island:
        Island(picture);
        break;
    case Illustration::DesignRoom:
        DesignRoom(picture);
        break;
    }
    return picture;
}

Picture CloseButton(int size) {
    Picture picture(size, size);
    const glm::vec2 c = picture.Center();
    const float r = static_cast<float>(size) * 0.42f;
    picture.FillCircle(c + glm::vec2(0.0f, r * 0.08f), r * 1.02f, kShadow, r * 0.16f);
    picture.FillCircle(c, r, kCream);
    picture.StrokeCircle(c, r, 2.0f, Faded(kMutedInk, 0.35f));
    // Measured along each axis, so the strokes end 0.42 * 1.41 = 0.59 radii from the centre,
    // inside the rim.
    const float arm = r * 0.42f;
    picture.StrokeSegment(c + glm::vec2(-arm), c + glm::vec2(arm), r * 0.16f, kInk);
    picture.StrokeSegment(c + glm::vec2(-arm, arm), c + glm::vec2(arm, -arm), r * 0.16f, kInk);
    return picture;
}

Picture BannerDrop(int size) {
    Picture picture(size, size);
    const glm::vec2 c = picture.Center();
    picture.FillCircle(c, static_cast<float>(size) * 0.46f, kPale);
    // The drop is 0.36 * 1.5 = 0.54 of the size tall, within the disc's 0.92.
    Drop(picture, c + glm::vec2(0.0f, static_cast<float>(size) * 0.04f), static_cast<float>(size) * 0.36f,
         kWater);
    return picture;
}

} // namespace rivulet::game::HouseArt
