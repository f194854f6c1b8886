/*
 * Paints the sprites of the menu and overlay in code: a function makes a Picture, lays shapes on
 * it from back to front and returns it. Later shapes cover earlier ones, so the order of calls is
 * the layering, usually shadow, disc, gloss and then symbol. Y grows downwards, so a negative y
 * offset moves a shape up. The private helpers work from a centre and a radius or size, which lets
 * pictures of different sizes share them, and the functions keep no state between calls.
 */
#include "game/widgets/MenuArt.h"

#include "engine/render/Font.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/constants.hpp>
#include <string>

namespace rivulet::game::MenuArt {
namespace {

// Scales the colour's own alpha instead of replacing it: 0.8 faded by 0.5 gives 0.4.
glm::vec4 Faded(glm::vec4 color, float alpha) {
    return {color.x, color.y, color.z, color.w * alpha};
}

// Moves the colour towards white and keeps its alpha. An amount of 0.45 lifts a channel of 0.2 to
// 0.56.
glm::vec4 Lighter(glm::vec4 color, float amount) {
    return glm::vec4(glm::mix(glm::vec3(color), glm::vec3(1.0f), amount), color.w);
}

// Must be drawn before the disc it belongs to. For a radius of 80 the circle itself reaches 88
// below the centre but only 75.2 above it, so a disc of 78 hides its top and leaves a crescent
// underneath.
void SoftShadow(Picture& picture, glm::vec2 center, float radius) {
    picture.FillCircle(center + glm::vec2(0.0f, radius * 0.08f), radius * 1.02f, kShadow, radius * 0.16f);
}

// A glossy cap over the upper half of a disc.
void Gloss(Picture& picture, glm::vec2 center, float radius) {
    // The upward shift of 0.28 and the radius of 0.72 add up to 1, so the cap touches the disc's
    // top edge from inside and ends 0.44 of the radius below the centre.
    picture.FillCircle(center - glm::vec2(0.0f, radius * 0.28f), radius * 0.72f, {1.0f, 1.0f, 1.0f, 0.16f},
                       radius * 0.22f);
}

// The cream disc and its faint ring set the lock apart from the badge it is drawn on.
void Padlock(Picture& picture, glm::vec2 center, float size) {
    picture.FillCircle(center, size, kCream);
    picture.StrokeCircle(center, size, 3.0f, Faded(kMutedInk, 0.5f));
    const glm::vec2 body{size * 0.95f, size * 0.72f};
    const glm::vec2 bodyTop = center + glm::vec2(0.0f, -size * 0.05f);
    // With y growing downwards, 180 to 360 degrees is the upper half of the circle, which forms
    // the shackle's bow.
    picture.StrokeArc(bodyTop, size * 0.34f, size * 0.16f, 180.0f, 360.0f, kMutedInk);
    picture.StrokeSegment(bodyTop + glm::vec2(-size * 0.34f, 0.0f),
                          bodyTop + glm::vec2(-size * 0.34f, size * 0.1f), size * 0.16f, kMutedInk);
    picture.StrokeSegment(bodyTop + glm::vec2(size * 0.34f, 0.0f),
                          bodyTop + glm::vec2(size * 0.34f, size * 0.1f), size * 0.16f, kMutedInk);
    // The body starts at 0.05 of the size and the shackle's legs run on to 0.1, so they overlap
    // and no gap shows between them.
    picture.FillRoundedRect(bodyTop + glm::vec2(-body.x * 0.5f, size * 0.05f),
                            bodyTop + glm::vec2(body.x * 0.5f, size * 0.05f + body.y), size * 0.14f,
                            kMutedInk);
}

// The direction only mirrors x. At size 44 pointing right, the tip lies 19.8 right of the centre
// and the arms start 11 left of it, 30.8 above and below.
void Chevron(Picture& picture, glm::vec2 center, float size, bool right, float width, glm::vec4 color) {
    const float direction = right ? 1.0f : -1.0f;
    const glm::vec2 tip = center + glm::vec2(direction * size * 0.45f, 0.0f);
    const glm::vec2 upper = center + glm::vec2(-direction * size * 0.25f, -size * 0.7f);
    const glm::vec2 lower = center + glm::vec2(-direction * size * 0.25f, size * 0.7f);
    picture.StrokeSegment(upper, tip, width, color);
    picture.StrokeSegment(tip, lower, width, color);
}

// An arrow head at `at` pointing along `direction` (a unit vector).
void ArrowHead(Picture& picture, glm::vec2 at, glm::vec2 direction, float size, glm::vec4 color) {
    // The tip lies one size ahead of `at` and the base 0.35 behind it, so the head covers the end
    // of the stroke it is placed on.
    const glm::vec2 side{-direction.y, direction.x};
    picture.FillPolygon({at + direction * size, at + side * size * 0.85f - direction * size * 0.35f,
                         at - side * size * 0.85f - direction * size * 0.35f},
                        color);
}

// Angles start at the right and grow clockwise on screen: 180 is the leftmost point and -60 lies
// at the upper right.
glm::vec2 OnCircle(glm::vec2 center, float radius, float degrees) {
    const float r = glm::radians(degrees);
    return center + radius * glm::vec2(std::cos(r), std::sin(r));
}

// The tangent of a circle at `degrees`, turning the way angles grow (clockwise on screen).
glm::vec2 Tangent(float degrees, bool growing) {
    const float r = glm::radians(degrees);
    // This is the derivative of the point in OnCircle, already of unit length as ArrowHead needs.
    // At 180 degrees it points up when growing and down otherwise.
    const glm::vec2 t{-std::sin(r), std::cos(r)};
    return growing ? t : -t;
}

// Strokes and offsets are fractions of the size, so an icon keeps its proportions at 44 on a round
// button and at 36 on the indicator badge.
void DrawIcon(Picture& picture, Icon icon, glm::vec2 c, float size, glm::vec4 color) {
    const float stroke = size * 0.16f;
    switch (icon) {
    case Icon::Back: {
        picture.StrokeSegment(c + glm::vec2(-size * 0.45f, 0.0f), c + glm::vec2(size * 0.5f, 0.0f), stroke,
                              color);
        picture.StrokeSegment(c + glm::vec2(-size * 0.5f, 0.0f), c + glm::vec2(-size * 0.08f, -size * 0.42f),
                              stroke, color);
        picture.StrokeSegment(c + glm::vec2(-size * 0.5f, 0.0f), c + glm::vec2(-size * 0.08f, size * 0.42f),
                              stroke, color);
        break;
    }
    case Icon::Undo: {
        const glm::vec2 center = c + glm::vec2(size * 0.08f, size * 0.1f);
        const float radius = size * 0.42f;
        // The arc runs 220 degrees clockwise from the left, over the top, to 40 degrees past the
        // right; 400 is written instead of 40 so that the end stays above the start. The head sits
        // on the left end and points down, so the arrow reads as turning back.
        picture.StrokeArc(center, radius, stroke, 180.0f, 400.0f, color);
        ArrowHead(picture, OnCircle(center, radius, 180.0f) + glm::vec2(0.0f, size * 0.02f), {0.0f, 1.0f},
                  size * 0.3f, color);
        break;
    }
    case Icon::Restart: {
        const float radius = size * 0.42f;
        // The arc covers 290 degrees and leaves a gap of 70 across the top. The head at -60 points
        // against the growing angle, into that gap.
        picture.StrokeArc(c, radius, stroke, -60.0f, 230.0f, color);
        const glm::vec2 end = OnCircle(c, radius, -60.0f);
        ArrowHead(picture, end, Tangent(-60.0f, false), size * 0.3f, color);
        break;
    }
    case Icon::Continue: {
        const float s = size * 0.55f;
        // The triangle reaches 0.85 to the right but only 0.55 to the left, because its visual
        // weight lies near the flat side. This puts its centroid within a tenth of s of the
        // centre.
        picture.FillPolygon({c + glm::vec2(-s * 0.55f, -s * 0.8f), c + glm::vec2(s * 0.85f, 0.0f),
                             c + glm::vec2(-s * 0.55f, s * 0.8f)},
                            color, 1.5f);
        break;
    }
    case Icon::Menu: {
        const float cell = size * 0.36f;
        const float gap = size * 0.12f;
        for (int row = 0; row < 2; ++row) {
            for (int column = 0; column < 2; ++column) {
                // The gap is split evenly about the centre. At size 44 a cell is 15.84 and the gap
                // 5.28, so the first column spans -18.48 to -2.64 and the second starts at 2.64.
                const glm::vec2 min = c + glm::vec2(column == 0 ? -gap * 0.5f - cell : gap * 0.5f,
                                                    row == 0 ? -gap * 0.5f - cell : gap * 0.5f);
                picture.FillRoundedRect(min, min + glm::vec2(cell), cell * 0.28f, color);
            }
        }
        break;
    }
    case Icon::Hint: {
        // A light bulb: the glass, its neck and two rings of the screw base.
        const glm::vec2 glass = c + glm::vec2(0.0f, -size * 0.14f);
        picture.StrokeCircle(glass, size * 0.33f, stroke, color);
        picture.StrokeSegment(c + glm::vec2(-size * 0.14f, size * 0.2f),
                              c + glm::vec2(-size * 0.14f, size * 0.3f), stroke, color);
        picture.StrokeSegment(c + glm::vec2(size * 0.14f, size * 0.2f),
                              c + glm::vec2(size * 0.14f, size * 0.3f), stroke, color);
        picture.StrokeSegment(c + glm::vec2(-size * 0.14f, size * 0.34f),
                              c + glm::vec2(size * 0.14f, size * 0.34f), stroke, color);
        picture.StrokeSegment(c + glm::vec2(-size * 0.08f, size * 0.48f),
                              c + glm::vec2(size * 0.08f, size * 0.48f), stroke, color);
        // A thinner arc at the upper left inside the glass serves as its highlight.
        picture.StrokeArc(glass, size * 0.17f, stroke * 0.6f, 195.0f, 260.0f, color);
        break;
    }
    }
}

void FilledStar(Picture& picture, glm::vec2 center, float radius) {
    picture.FillPolygon(
        Picture::StarPoints(center + glm::vec2(0.0f, radius * 0.06f), radius * 1.02f, radius * 0.5f), kShadow,
        radius * 0.12f);
    // The gold star has 0.8 of the edge star's radius, so the darker edge shows around it as an
    // outline. The pale star goes on last as a highlight, set a little higher.
    picture.FillPolygon(Picture::StarPoints(center, radius, radius * 0.48f), kGoldEdge, 1.2f);
    picture.FillPolygon(Picture::StarPoints(center, radius * 0.8f, radius * 0.38f), kGold, 1.2f);
    picture.FillPolygon(
        Picture::StarPoints(center - glm::vec2(0.0f, radius * 0.12f), radius * 0.42f, radius * 0.2f),
        {1.0f, 1.0f, 1.0f, 0.35f}, radius * 0.2f);
}

void EmptyStar(Picture& picture, glm::vec2 center, float radius, glm::vec4 color) {
    // Uses the same inner to outer ratio as the edge of FilledStar, so an empty and a filled star
    // of one radius have the same outline.
    picture.FillPolygon(Picture::StarPoints(center, radius, radius * 0.48f), color, 1.2f);
}

} // namespace

Picture LevelBadge(LevelFace face, int number) {
    Picture picture(kLevelBadgeSize);
    const glm::vec2 c = picture.Center();
    SoftShadow(picture, c, 80.0f);
    picture.FillCircle(c, 78.0f, kCream);
    const glm::vec4 inner = face == LevelFace::Open ? kCoral : face == LevelFace::Passed ? kWater : kStone;
    picture.FillCircle(c, 64.0f, inner);
    Gloss(picture, c, 64.0f);
    const std::string label = std::to_string(number);
    // Longer numbers get smaller type to stay inside the inner disc: 7 is drawn at 74, 42 at 62
    // and 128 at 50.
    const float size = label.size() > 2 ? 50.0f : label.size() > 1 ? 62.0f : 74.0f;
    const glm::vec4 ink = face == LevelFace::Locked ? Faded(kMutedInk, 0.9f) : kCream;
    picture.DrawText(engine::Font::Default().get(), label, c + glm::vec2(0.0f, 2.0f), size, ink, 2.0f);
    // Drawn last so that it covers the rim at the lower right. Its offset of 52 plus its radius of
    // 26 is 78, the badge's own radius, so it reaches no further right or down than the badge
    // does.
    if (face == LevelFace::Locked) Padlock(picture, c + glm::vec2(52.0f, 52.0f), 26.0f);
    return picture;
}

Picture StarsBadge(int earned) {
    Picture picture(kStarsBadgeSize);
    const float xs[] = {46.0f, 96.0f, 146.0f};
    const float ys[] = {40.0f, 32.0f, 40.0f};
    // Stars fill from the left, the middle one larger and higher: with 2 earned, the first two are
    // full. Zero or less leaves three empty stars, and more than three still fills just three.
    for (int i = 0; i < 3; ++i) {
        const glm::vec2 center{xs[i], ys[i]};
        const float radius = i == 1 ? 27.0f : 23.0f;
        if (i < earned) {
            FilledStar(picture, center, radius);
        } else {
            EmptyStar(picture, center, radius, Faded(kMutedInk, 0.35f));
            // The smaller cream star leaves the muted one beneath it showing as a rim.
            EmptyStar(picture, center, radius * 0.72f, Faded(kCream, 0.75f));
        }
    }
    return picture;
}

Picture PathLine(bool passed) {
    Picture picture(kPathLineSize);
    const glm::vec4 color = passed ? Lighter(kWater, 0.1f) : Faded(kCream, 0.9f);
    const glm::vec4 edge = passed ? Faded(kWater, 0.5f) : Faded(kMutedInk, 0.25f);
    // Draws five dashes of 30 with gaps of 20, starting at 10, 60, 110, 160 and 210. The next
    // would end at 290, past the limit of 250.
    for (float x = 10.0f; x + 30.0f <= 250.0f; x += 50.0f) {
        // The edge is 2 larger on each side and so is its corner radius, 9 against 7, which keeps
        // the border even round the corners.
        picture.FillRoundedRect({x - 2.0f, 11.0f}, {x + 32.0f, 29.0f}, 9.0f, edge);
        picture.FillRoundedRect({x, 13.0f}, {x + 30.0f, 27.0f}, 7.0f, color);
    }
    return picture;
}

Picture ChapterArrow(bool next, bool pressed) {
    Picture picture(kMenuDiscSize);
    const glm::vec2 c = picture.Center();
    // The disc repeats the steps of MenuDisc, so a change to its look has to be made in both
    // places. Leaving out the shadow makes a pressed button look pushed in.
    if (!pressed) SoftShadow(picture, c, 62.0f);
    picture.FillCircle(c, 60.0f, pressed ? Lighter(kCoral, 0.45f) : kCream);
    picture.StrokeCircle(c, 60.0f, 3.0f, Faded(kMutedInk, 0.25f));
    Chevron(picture, c + glm::vec2(next ? 4.0f : -4.0f, 0.0f), 44.0f, next, 14.0f, kInk);
    return picture;
}

// The disc of the menu's round buttons (arrows, sound, rate, cloud saves).
Picture MenuDisc(bool pressed) {
    Picture picture(kMenuDiscSize);
    const glm::vec2 c = picture.Center();
    if (!pressed) SoftShadow(picture, c, 62.0f);
    picture.FillCircle(c, 60.0f, pressed ? Lighter(kCoral, 0.45f) : kCream);
    picture.StrokeCircle(c, 60.0f, 3.0f, Faded(kMutedInk, 0.25f));
    return picture;
}

Picture SoundButton(bool on, bool pressed) {
    Picture picture = MenuDisc(pressed);
    const glm::vec2 c = picture.Center();
    // The speaker sits left of centre so that its waves (or the cross) balance it.
    const glm::vec2 speaker = c + glm::vec2(-14.0f, 0.0f);
    picture.FillRoundedRect(speaker + glm::vec2(-20.0f, -11.0f), speaker + glm::vec2(-4.0f, 11.0f), 3.0f,
                            kInk);
    // The cone starts at -6 while the box ends at -4; the overlap hides the seam between them.
    picture.FillPolygon({speaker + glm::vec2(-6.0f, -11.0f), speaker + glm::vec2(12.0f, -27.0f),
                         speaker + glm::vec2(12.0f, 27.0f), speaker + glm::vec2(-6.0f, 11.0f)},
                        kInk, 1.5f);
    if (on) {
        // Both waves are centred on the cone's mouth, 12 right of the speaker's middle, and open
        // to the right around angle 0.
        picture.StrokeArc(speaker + glm::vec2(12.0f, 0.0f), 14.0f, 7.0f, -45.0f, 45.0f, kInk);
        picture.StrokeArc(speaker + glm::vec2(12.0f, 0.0f), 28.0f, 7.0f, -48.0f, 48.0f, kInk);
    } else {
        const glm::vec2 cross = speaker + glm::vec2(33.0f, 0.0f);
        picture.StrokeSegment(cross + glm::vec2(-11.0f, -11.0f), cross + glm::vec2(11.0f, 11.0f), 7.0f,
                              kCoral);
        picture.StrokeSegment(cross + glm::vec2(-11.0f, 11.0f), cross + glm::vec2(11.0f, -11.0f), 7.0f,
                              kCoral);
    }
    return picture;
}

Picture RateButton(bool pressed) {
    Picture picture = MenuDisc(pressed);
    const glm::vec2 c = picture.Center();
    picture.FillPolygon(Picture::StarPoints(c + glm::vec2(0.0f, 2.0f), 36.0f, 16.0f), kInk, 1.5f);
    // The ink star of 36 under the gold one of 27 remains visible as a thick outline.
    picture.FillPolygon(Picture::StarPoints(c + glm::vec2(0.0f, 2.0f), 27.0f, 12.0f), kGold, 1.5f);
    return picture;
}

Picture SettingsButton(bool pressed) {
    Picture picture = MenuDisc(pressed);
    const glm::vec2 c = picture.Center();
    // A cog: eight teeth round a wheel, with a hole in the middle.
    constexpr int kTeeth = 8;
    for (int i = 0; i < kTeeth; ++i) {
        // The teeth stand 45 degrees apart. Each narrows from 16 across at distance 22 to 12
        // across at distance 36.
        const float angle = glm::two_pi<float>() * static_cast<float>(i) / kTeeth;
        const glm::vec2 along{std::cos(angle), std::sin(angle)};
        const glm::vec2 across{-along.y, along.x};
        picture.FillPolygon({c + along * 22.0f - across * 8.0f, c + along * 36.0f - across * 6.0f,
                             c + along * 36.0f + across * 6.0f, c + along * 22.0f + across * 8.0f},
                            kInk, 1.5f);
    }
    // The wheel has to follow the teeth: at radius 27 it covers their roots at 22 and leaves 9 of
    // each sticking out. The hole is cream paint over the wheel, not a real opening.
    picture.FillCircle(c, 27.0f, kInk);
    picture.FillCircle(c, 11.0f, kCream);
    return picture;
}

Picture CloudButton(CloudFace face, bool pressed) {
    Picture picture = MenuDisc(pressed);
    // The cloud is shifted left and down, but the badge below is placed from the true centre, so
    // moving one doesn't move the other.
    const glm::vec2 c = picture.Center() + glm::vec2(-4.0f, 4.0f);
    // A cloud of three puffs over a flat foot.
    const auto cloud = [&](float grow, glm::vec4 color) {
        picture.FillCircle(c + glm::vec2(-17.0f, 4.0f), 15.0f + grow, color);
        picture.FillCircle(c + glm::vec2(3.0f, -7.0f), 21.0f + grow, color);
        picture.FillCircle(c + glm::vec2(21.0f, 5.0f), 13.0f + grow, color);
        picture.FillRoundedRect(c + glm::vec2(-32.0f - grow, 4.0f - grow),
                                c + glm::vec2(34.0f + grow, 19.0f + grow), 7.0f + grow, color);
    };
    // The ink pass is 5 larger on all sides and must come first; the coloured pass then covers its
    // middle and leaves an outline of 5.
    cloud(5.0f, kInk);
    // Only LocalOnly turns the cloud grey. Attention keeps the water colour here and differs from
    // Synced in the badge alone.
    cloud(0.0f, face == CloudFace::LocalOnly ? kStone : Lighter(kWater, 0.15f));
    // The badge at the lower right.
    const glm::vec2 badge = picture.Center() + glm::vec2(30.0f, 28.0f);
    const glm::vec4 badgeColor = face == CloudFace::Attention ? kCoral
                                 : face == CloudFace::Synced  ? kWater
                                                              : kMutedInk;
    // The cream disc leaves a ring of 4 round the badge, which separates it from the cloud.
    picture.FillCircle(badge, 19.0f, kCream);
    picture.FillCircle(badge, 15.0f, badgeColor);
    switch (face) {
    case CloudFace::Synced:
        // The two strokes share the point (-2, 6), the bottom of the tick.
        picture.StrokeSegment(badge + glm::vec2(-7.0f, 0.0f), badge + glm::vec2(-2.0f, 6.0f), 4.5f, kCream);
        picture.StrokeSegment(badge + glm::vec2(-2.0f, 6.0f), badge + glm::vec2(8.0f, -6.0f), 4.5f, kCream);
        break;
    case CloudFace::LocalOnly:
        picture.StrokeSegment(badge + glm::vec2(-7.0f, 0.0f), badge + glm::vec2(7.0f, 0.0f), 4.5f, kCream);
        break;
    case CloudFace::Attention:
        picture.StrokeSegment(badge + glm::vec2(0.0f, -8.0f), badge + glm::vec2(0.0f, 2.0f), 4.5f, kCream);
        picture.FillCircle(badge + glm::vec2(0.0f, 8.0f), 2.8f, kCream);
        break;
    }
    return picture;
}

Picture IndicatorDot() {
    Picture picture(kRoundButtonSize);
    picture.FillCircle(picture.Center(), 52.0f, Faded(kInk, 0.42f), 6.0f);
    return picture;
}

Picture RoundButton(Icon icon) {
    Picture picture(kRoundButtonSize);
    const glm::vec2 c = picture.Center();
    // Continue alone gets the coral disc with a cream icon; other icons are ink on cream, with a
    // faint edge to define the pale disc.
    const bool primary = icon == Icon::Continue;
    SoftShadow(picture, c, 54.0f);
    picture.FillCircle(c, 54.0f, primary ? kCoral : kCream);
    if (!primary) picture.StrokeCircle(c, 54.0f, 2.5f, Faded(kMutedInk, 0.25f));
    // Comes before the icon, so the white cap doesn't wash out the symbol.
    Gloss(picture, c, 54.0f);
    DrawIcon(picture, icon, c, 44.0f, primary ? kCream : kInk);
    return picture;
}

Picture PressedDisc() {
    Picture picture(kRoundButtonSize);
    // Has the picture size and radius of RoundButton's disc, so laid over one it covers the face
    // exactly.
    picture.FillCircle(picture.Center(), 54.0f, glm::vec4(1.0f));
    return picture;
}

Picture DialogCard(glm::ivec2 size) {
    Picture picture(size.x, size.y);
    const glm::vec2 margin{18.0f, 18.0f};
    const glm::vec2 min = margin;
    const glm::vec2 max = picture.Size() - margin;
    // The margin leaves room for the shadow. On a picture of 400 by 300 the card spans 18 to 382
    // and 18 to 282, and the shadow's rectangle ends at 290.
    picture.FillRoundedRect(min + glm::vec2(0.0f, 6.0f), max + glm::vec2(0.0f, 8.0f), 44.0f, kShadow, 16.0f);
    picture.FillRoundedRect(min, max, 40.0f, kCream);
    picture.FillRoundedRect(min + glm::vec2(10.0f), max - glm::vec2(10.0f), 32.0f,
                            {0.99f, 0.95f, 0.88f, 1.0f});
    return picture;
}

Picture StarSlots(glm::ivec2 size) {
    Picture picture(size.x, size.y);
    const glm::vec2 c = picture.Center();
    // Sideways spacing follows the width, while radii and vertical offsets follow the height. At
    // 300 by 100 the centres lie at x 57, 150 and 243; the middle slot has radius 40 and sits 6
    // above the centre line, the others have 32 and sit 6 below it.
    const float spacing = static_cast<float>(size.x) * 0.31f;
    for (int i = -1; i <= 1; ++i) {
        const float radius = i == 0 ? size.y * 0.40f : size.y * 0.32f;
        const glm::vec2 center =
            c + glm::vec2(spacing * static_cast<float>(i), i == 0 ? -size.y * 0.06f : size.y * 0.06f);
        picture.FillCircle(center, radius * 1.05f, Faded(kCream, 0.95f), radius * 0.2f);
        EmptyStar(picture, center, radius * 0.82f, Faded(kMutedInk, 0.28f));
    }
    return picture;
}

Picture DialogStar() {
    Picture picture(kDialogStarSize);
    FilledStar(picture, picture.Center(), 70.0f);
    return picture;
}

Picture Divider(glm::ivec2 size) {
    Picture picture(size.x, size.y);
    const float mid = static_cast<float>(size.y) * 0.5f;
    const float amplitude = static_cast<float>(size.y) * 0.22f;
    glm::vec2 previous{8.0f, mid};
    // Short straight pieces of 3 units approximate the curve, and the margin of 8 keeps it off the
    // picture's sides.
    for (float x = 8.0f; x <= static_cast<float>(size.x) - 8.0f; x += 3.0f) {
        // The factor of 6 times pi gives three full waves over the picture's width, so at a width
        // of 300 one wave takes 100.
        const glm::vec2 point{x,
                              mid + amplitude * std::sin(x / static_cast<float>(size.x) * 6.0f * 3.14159f)};
        picture.StrokeSegment(previous, point, 4.0f, Faded(kWater, 0.55f));
        previous = point;
    }
    return picture;
}

Picture Pill(glm::ivec2 size, PillLook look) {
    Picture picture(size.x, size.y);
    const glm::vec2 min{4.0f, 4.0f};
    // The bottom margin is larger than the top one because the shadow is dropped by 3.
    const glm::vec2 max = picture.Size() - glm::vec2(4.0f, 6.0f);
    // Half the height makes the ends full semicircles: a pill of 200 by 60 spans y 4 to 54 and
    // gets a radius of 25.
    const float radius = (max.y - min.y) * 0.5f;
    // A field has no shadow, so it looks flat beside the raised pills.
    if (look != PillLook::Field)
        picture.FillRoundedRect(min + glm::vec2(0.0f, 3.0f), max + glm::vec2(0.0f, 3.0f), radius, kShadow,
                                3.0f);
    const glm::vec4 fill = look == PillLook::Primary ? kCoral
                           : look == PillLook::Field ? glm::vec4(0.95f, 0.91f, 0.84f, 1.0f)
                                                     : kCream;
    picture.FillRoundedRect(min, max, radius, fill);
    if (look != PillLook::Primary) {
        // A thin edge: the fill again, a touch smaller, over a faint outline.
        picture.FillRoundedRect(min, max, radius, Faded(kMutedInk, 0.22f));
        // Inset and radius both shrink by 2, so the outline keeps an even width round the ends.
        picture.FillRoundedRect(min + glm::vec2(2.0f), max - glm::vec2(2.0f), radius - 2.0f, fill);
    }
    return picture;
}

Picture RateStar() {
    Picture picture(kRateStarSize);
    const glm::vec2 c = picture.Center() + glm::vec2(0.0f, 3.0f);
    picture.FillPolygon(Picture::StarPoints(c, 44.0f, 21.0f), glm::vec4(0.78f, 0.78f, 0.78f, 1.0f), 1.5f);
    // The white star is smaller and 1.5 higher than the grey one, so the grey rim shows more
    // strongly underneath.
    picture.FillPolygon(Picture::StarPoints(c - glm::vec2(0.0f, 1.5f), 36.0f, 17.0f), glm::vec4(1.0f), 1.5f);
    return picture;
}

Picture FocusRing(glm::ivec2 size, float inset, float radius, float line, glm::vec4 color) {
    Picture picture(size.x, size.y);
    const glm::vec2 min{inset, inset};
    const glm::vec2 max = picture.Size() - glm::vec2(inset);
    // The wider cream stroke goes first and shows along the coloured line, setting the ring off
    // from what lies behind it. A line of 5 gets a cream stroke of 11, so the inset has to leave
    // room for that width.
    picture.StrokeRoundedRect(min, max, radius, line * 2.2f, Faded(kCream, 0.95f));
    picture.StrokeRoundedRect(min, max, radius, line, color);
    return picture;
}

Picture IndicatorBadge(bool water) {
    Picture picture(kIndicatorBadgeSize);
    picture.FillRoundedRect({10.0f, 14.0f}, {246.0f, 104.0f}, 45.0f, kShadow, 12.0f);
    picture.FillRoundedRect({8.0f, 8.0f}, {248.0f, 98.0f}, 45.0f, kCream);
    // The plate starts at 8 and has end caps of radius 45, so 53 is the centre of the left cap and
    // the disc leaves an even cream border of 11.
    picture.FillCircle({53.0f, 53.0f}, 34.0f, water ? kWater : kCoral);
    const glm::vec2 c{53.0f, 53.0f};
    if (water) {
        picture.FillCircle(c + glm::vec2(0.0f, 7.0f), 14.0f, kCream);
        // Together with the circle this makes a water drop. The triangle's lower corners, 12.5 to
        // each side, fall just inside the circle, about 13.1 wide at that height, so the outline
        // has no notches.
        picture.FillPolygon(
            {c + glm::vec2(0.0f, -20.0f), c + glm::vec2(12.5f, 2.0f), c + glm::vec2(-12.5f, 2.0f)}, kCream);
    } else {
        DrawIcon(picture, Icon::Restart, c, 36.0f, kCream);
    }
    return picture;
}

} // namespace rivulet::game::MenuArt
