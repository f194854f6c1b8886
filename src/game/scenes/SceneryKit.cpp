/*
 * Appends small scenery models to a LowPoly mesh supplied by the caller, putting each together
 * from balls, frustums, boxes, bars and single faces in fixed proportions. Nothing is kept between
 * calls except what the mesh and the Random hold, so adding, removing or reordering a random draw
 * changes everything drawn later from the same sequence. Single triangles and quads take a point
 * after their colour that lies behind the face and so settles which side is shown. The camera
 * looks from -z, which is why the mill's door and the pumpkin's face are on that side.
 */
#include "game/scenes/SceneryKit.h"

#include <array>
#include <cmath>
#include <glm/gtc/constants.hpp>

namespace rivulet::game::SceneryKit {
namespace {

// Sections: the chapter looks' own pieces, small things, the seasons' decorations.

constexpr glm::vec4 kHay{0.93f, 0.80f, 0.47f, 1.0f};
constexpr glm::vec4 kHayEnd{0.86f, 0.70f, 0.40f, 1.0f};
constexpr glm::vec4 kStem{0.36f, 0.55f, 0.30f, 1.0f};
constexpr glm::vec4 kSnow{0.96f, 0.97f, 1.0f, 1.0f};
constexpr glm::vec4 kCoal{0.22f, 0.22f, 0.26f, 1.0f};
constexpr glm::vec4 kCarrot{0.96f, 0.55f, 0.26f, 1.0f};
constexpr glm::vec4 kPumpkin{0.96f, 0.56f, 0.22f, 1.0f};
constexpr glm::vec4 kPumpkinDark{0.88f, 0.46f, 0.18f, 1.0f};
constexpr glm::vec4 kPumpkinGlow{1.0f, 0.86f, 0.42f, 1.0f};
constexpr glm::vec4 kFir{0.24f, 0.50f, 0.40f, 1.0f};
constexpr glm::vec4 kFirLight{0.32f, 0.60f, 0.46f, 1.0f};
// The order matters: AddDecoratedFir takes entry 1, the gold, for its star and cycles through all
// four for the baubles.
constexpr std::array<glm::vec4, 4> kBaubles{{
    {0.93f, 0.36f, 0.34f, 1.0f}, // red
    {0.99f, 0.82f, 0.38f, 1.0f}, // gold
    {0.96f, 0.96f, 0.98f, 1.0f}, // white
    {0.52f, 0.72f, 0.95f, 1.0f}, // sky
}};
// AddLights cycles through these by bulb number, so the fifth bulb has the first colour again.
constexpr std::array<glm::vec4, 4> kBulbs{{
    {1.0f, 0.90f, 0.50f, 1.0f},
    {1.0f, 0.56f, 0.50f, 1.0f},
    {0.62f, 0.92f, 0.76f, 1.0f},
    {0.62f, 0.80f, 1.0f, 1.0f},
}};

glm::vec3 Up(float y) {
    return {0.0f, y, 0.0f};
}

// A blade or stem too thin to need sides: one strip facing the camera (which looks from -z).
void AddStem(LowPoly& mesh, glm::vec3 foot, float height, float halfWidth, glm::vec4 color,
             float lean = 0.0f) {
    const glm::vec3 top = foot + glm::vec3(lean, height, 0.0f);
    const glm::vec3 side{halfWidth, 0.0f, 0.0f};
    // The strip narrows to half its width at the top. The point at +z lies behind it, which turns
    // the visible side to the camera.
    mesh.Quad(foot - side, foot + side, top + side * 0.5f, top - side * 0.5f, color,
              foot + glm::vec3(0, 0, 1));
}

// `point` turned by `turn` radians about the upright through `centre`.
glm::vec3 TurnAbout(glm::vec3 point, glm::vec3 centre, float turn) {
    // A quarter turn takes +x to +z: about the origin, (1, 0, 0) becomes (0, 0, 1). The height
    // stays as it was.
    const glm::vec3 d = point - centre;
    const float c = std::cos(turn);
    const float s = std::sin(turn);
    return centre + glm::vec3(d.x * c - d.z * s, d.y, d.x * s + d.z * c);
}

} // namespace

// ---- the chapter looks' own pieces ----

void AddTree(LowPoly& mesh, glm::vec3 at, const Look& look, float size, engine::Random& random) {
    // Drawn before the switch, so a tree uses up one random number whatever its kind, and changing
    // the kind leaves later draws alone.
    const float turn = random.Range(0.0f, 1.0f);
    switch (look.tree) {
    case Look::Tree::Round:
        // The trunk ends at 0.55, inside the crown, whose centre is at 0.95 with a radius of 0.52,
        // so no gap opens between them.
        mesh.Frustum(at, 0.12f * size, 0.09f * size, 0.55f * size, 5, look.trunk, turn);
        mesh.Ball(at + Up(0.95f * size), 0.52f * size, 7, 4, look.foliage, 0.9f, turn);
        mesh.Ball(at + glm::vec3(0.22f * size, 1.28f * size, -0.05f * size), 0.32f * size, 6, 3,
                  look.foliageAccent, 0.9f, turn);
        break;
    case Look::Tree::Pine:
        mesh.Frustum(at, 0.11f * size, 0.08f * size, 0.35f * size, 5, look.trunk, turn);
        // Each cone starts below the tip of the one under it: they span 0.3 to 1.1, 0.75 to 1.45
        // and 1.2 to 1.6 times `size`. Moving one tier means checking its neighbours for gaps.
        mesh.Frustum(at + Up(0.3f * size), 0.55f * size, 0.0f, 0.8f * size, 7, look.foliage, turn);
        mesh.Frustum(at + Up(0.75f * size), 0.42f * size, 0.0f, 0.7f * size, 7, look.foliage, turn);
        mesh.Frustum(at + Up(1.2f * size), 0.22f * size, 0.0f, 0.4f * size, 7, look.foliageAccent, turn);
        break;
    case Look::Tree::Cactus:
        mesh.Frustum(at, 0.16f * size, 0.14f * size, 1.1f * size, 6, look.foliage, turn);
        // A ball of the trunk's top radius, centred on its end, rounds it off. The arm is closed
        // in the same way at 0.45 + 0.35 = 0.8. The arm stays on the +x side, because `turn` is
        // not applied to its position.
        mesh.Ball(at + Up(1.1f * size), 0.14f * size, 6, 3, look.foliage, 1.0f, turn);
        mesh.Frustum(at + glm::vec3(0.16f * size, 0.45f * size, 0), 0.09f * size, 0.08f * size, 0.35f * size,
                     5, look.foliageAccent, turn);
        mesh.Ball(at + glm::vec3(0.16f * size, 0.8f * size, 0), 0.085f * size, 5, 3, look.foliageAccent, 1.0f,
                  turn);
        break;
    }
}

void AddRock(LowPoly& mesh, glm::vec3 at, const Look& look, float size, engine::Random& random) {
    // The ball is centred on `at`, so on flat ground the rock's lower part is buried and its
    // underside never shows.
    mesh.Ball(at, 0.3f * size, 5, 3, Shade(look.rock, random.Range(0.9f, 1.05f)), 0.7f,
              random.Range(0.0f, 3.0f));
}

void AddPond(LowPoly& mesh, glm::vec3 at, float radius, const Look& look, int subMesh) {
    constexpr int kSides = 9;
    // The water and its rim lie slightly above `at`, so they do not coincide with the ground
    // there.
    const glm::vec3 surface = at + Up(0.025f);
    for (int i = 0; i < kSides; ++i) {
        // The water triangle and the rim quad use the same two directions, so their edges meet
        // exactly. The rim runs from `radius` out to 1.18 times it, so the whole pond is wider
        // than the radius asked for.
        const glm::vec3 d0 = LowPoly::Around(i, kSides, 0.2f);
        const glm::vec3 d1 = LowPoly::Around(i + 1, kSides, 0.2f);
        const glm::vec3 rim0 = surface + d0 * radius * 1.18f;
        const glm::vec3 rim1 = surface + d1 * radius * 1.18f;
        mesh.Quad(surface + d0 * radius, surface + d1 * radius, rim1, rim0, Shade(look.rock, 1.05f),
                  surface - Up(1.0f), subMesh);
        mesh.Triangle(surface, surface + d0 * radius, surface + d1 * radius, look.water, surface - Up(1.0f),
                      subMesh);
    }
}

// ---- small things ----

void AddBush(LowPoly& mesh, glm::vec3 at, glm::vec4 color, float size, engine::Random& random) {
    const float turn = random.Range(0.0f, 3.0f);
    // One large ball with two smaller ones at its sides, the first a little lighter and the second
    // a little darker, so the three still read apart. Their offsets are fixed; `turn` goes only to
    // the balls themselves.
    mesh.Ball(at + Up(0.14f * size), 0.24f * size, 6, 3, color, 0.75f, turn);
    mesh.Ball(at + glm::vec3(0.17f * size, 0.1f * size, 0.05f * size), 0.16f * size, 5, 3,
              Shade(color, 1.08f), 0.8f, turn);
    mesh.Ball(at + glm::vec3(-0.15f * size, 0.09f * size, -0.06f * size), 0.15f * size, 5, 3,
              Shade(color, 0.93f), 0.8f, turn);
}

void AddFlowers(LowPoly& mesh, glm::vec3 at, glm::vec4 color, engine::Random& random) {
    const int count = random.Range(3, 6);
    for (int i = 0; i < count; ++i) {
        const glm::vec3 spot = at + glm::vec3(random.Range(-0.16f, 0.16f), 0.0f, random.Range(-0.16f, 0.16f));
        const float height = random.Range(0.09f, 0.16f);
        AddStem(mesh, spot, height, 0.01f, kStem);
        // The blossom's centre is 0.02 above the stem's tip, less than its radius of 0.035, so the
        // two stay joined at any height.
        mesh.Ball(spot + Up(height + 0.02f), 0.035f, 4, 2, Shade(color, random.Range(0.92f, 1.06f)), 0.6f,
                  random.Range(0.0f, 2.0f));
    }
}

void AddGrassTuft(LowPoly& mesh, glm::vec3 at, glm::vec4 color, engine::Random& random) {
    const int blades = random.Range(3, 6);
    for (int i = 0; i < blades; ++i) {
        // The blades are spread evenly around the circle and then shifted by up to 0.6 radians, so
        // a tuft has no empty side but does not look regular either.
        const float angle = glm::two_pi<float>() * static_cast<float>(i) / static_cast<float>(blades) +
                            random.Range(0.0f, 0.6f);
        const glm::vec3 lean{std::cos(angle) * 0.06f, 0.0f, std::sin(angle) * 0.06f};
        const glm::vec3 side{-std::sin(angle) * 0.025f, 0.0f, std::cos(angle) * 0.025f};
        const float height = random.Range(0.1f, 0.18f);
        // The point behind the blade is on the side opposite its lean, so each blade shows its
        // face outwards.
        mesh.Triangle(at - side, at + side, at + lean + Up(height), Shade(color, random.Range(0.9f, 1.1f)),
                      at + lean * -1.0f + Up(0.02f));
    }
}

void AddReeds(LowPoly& mesh, glm::vec3 at, glm::vec4 color, engine::Random& random) {
    constexpr glm::vec4 kHead{0.55f, 0.38f, 0.25f, 1.0f};
    const int stems = random.Range(4, 8);
    for (int i = 0; i < stems; ++i) {
        const glm::vec3 spot = at + glm::vec3(random.Range(-0.14f, 0.14f), 0.0f, random.Range(-0.14f, 0.14f));
        const float height = random.Range(0.28f, 0.5f);
        const float lean = random.Range(-0.04f, 0.04f);
        AddStem(mesh, spot, height, 0.013f, Shade(color, random.Range(0.9f, 1.1f)), lean);
        // Every second stem carries a head, starting with the first. It begins at 0.72 of the
        // height and of the lean, which puts it on the stem, and covers the next fifth: on an
        // upright stem of 0.5 it runs from 0.36 to 0.46. The small step towards -z keeps it in
        // front of the stem.
        if (i % 2 == 0)
            AddStem(mesh, spot + glm::vec3(lean * 0.72f, height * 0.72f, -0.005f), height * 0.2f, 0.026f,
                    kHead, lean * 0.2f);
    }
}

void AddFence(LowPoly& mesh, glm::vec3 from, glm::vec3 to, glm::vec4 wood) {
    const glm::vec3 span = to - from;
    const float length = glm::length(span);
    // Ends this close together give no usable direction and would stack the posts on one spot, so
    // nothing is added.
    if (length < 1e-3f) return;
    // Posts stand about half a unit apart with one at each end: a length of 2.2 gives round(4.4) +
    // 1 = 5 posts, 0.55 apart. The minimum of two also keeps the division by `posts - 1` below
    // valid.
    const int posts = std::max(2, static_cast<int>(std::round(length / 0.5f)) + 1);
    for (int i = 0; i < posts; ++i) {
        const glm::vec3 at = from + span * (static_cast<float>(i) / static_cast<float>(posts - 1));
        mesh.Box(at + glm::vec3(-0.03f, 0.0f, -0.03f), at + glm::vec3(0.03f, 0.3f, 0.03f), Shade(wood, 1.1f),
                 wood, std::atan2(span.z, span.x));
    }
    for (const float height : {0.12f, 0.23f})
        mesh.Bar(from + Up(height), to + Up(height), 0.018f, 4, Shade(wood, 1.05f));
}

void AddBridge(LowPoly& mesh, glm::vec3 at, float span, float turn, glm::vec4 wood) {
    constexpr int kPlanks = 7;
    constexpr float kRise = 0.16f;
    constexpr float kWidth = 0.36f;
    const float step = span / kPlanks;
    // A point on the deck, `x` along it from the middle and `side` from -1 to 1 across it. The
    // height is a parabola, 0 at both ends and kRise in the middle: with a span of 2, x = 0.5
    // gives 0.16 * 0.75 = 0.12. The span must not be zero.
    const auto deck = [&](float x, float side) {
        const float t = x / (span * 0.5f);
        return TurnAbout(at + glm::vec3(x, kRise * (1.0f - t * t), side * kWidth * 0.5f), at, turn);
    };
    for (int i = 0; i < kPlanks; ++i) {
        const glm::vec3 centre = deck(-span * 0.5f + step * (static_cast<float>(i) + 0.5f), 0.0f) + Up(0.02f);
        // Planks fill nine tenths of their step, so a span of 1.4 gives planks 0.18 long with gaps
        // of 0.02. `deck` has turned only the centre, so the box needs the turn as well.
        mesh.Box(centre - glm::vec3(step * 0.45f, 0.02f, kWidth * 0.5f),
                 centre + glm::vec3(step * 0.45f, 0.02f, kWidth * 0.5f), Shade(wood, i % 2 ? 1.08f : 1.0f),
                 Shade(wood, 0.85f), turn);
    }
    // The handrails, bowed like the deck.
    for (const float side : {-1.0f, 1.0f}) {
        // Holds the last post's foot for the rail between two posts; it is first read at the
        // second post, after it has been set.
        glm::vec3 previous{};
        for (int i = 0; i <= 4; ++i) {
            const glm::vec3 post = deck(-span * 0.5f + span * static_cast<float>(i) / 4.0f, side);
            mesh.Bar(post, post + Up(0.22f), 0.017f, 4, Shade(wood, 0.9f));
            if (i > 0) mesh.Bar(previous + Up(0.22f), post + Up(0.22f), 0.016f, 4, wood);
            previous = post;
        }
    }
}

void AddHaystack(LowPoly& mesh, glm::vec3 at, float turn) {
    const glm::vec3 axis{std::cos(turn) * 0.2f, 0.0f, std::sin(turn) * 0.2f};
    // The bale's radius equals the height of its axis, so it just touches the ground.
    mesh.Bar(at + Up(0.2f) - axis, at + Up(0.2f) + axis, 0.2f, 8, kHay);
    // The ends are thin discs reaching 0.004 beyond the bale, so their colour is not hidden in it.
    // Their smaller radius leaves a ring of the lighter hay around them.
    mesh.Bar(at + Up(0.2f) - axis * 1.02f, at + Up(0.2f) - axis * 1.0f, 0.17f, 8, kHayEnd);
    mesh.Bar(at + Up(0.2f) + axis * 1.0f, at + Up(0.2f) + axis * 1.02f, 0.17f, 8, kHayEnd);
}

void AddPalm(LowPoly& mesh, glm::vec3 at, const Look& look, float size, engine::Random& random) {
    const float lean = random.Range(0.0f, glm::two_pi<float>());
    const glm::vec3 tilt{std::cos(lean) * 0.12f * size, 0.0f, std::sin(lean) * 0.12f * size};
    glm::vec3 base = at;
    constexpr int kSegments = 4;
    for (int i = 0; i < kSegments; ++i) {
        // The sideways step grows from 0.5 to 1.4 times `tilt` while the rise stays the same, so
        // the trunk curves over instead of leaning straight. Each segment starts at the end of the
        // last.
        const glm::vec3 top = base + Up(0.3f * size) + tilt * (0.5f + 0.3f * static_cast<float>(i));
        mesh.Bar(base, top, (0.07f - 0.008f * static_cast<float>(i)) * size, 5,
                 Shade(look.trunk, i % 2 ? 1.1f : 1.0f));
        base = top;
    }
    constexpr int kFronds = 6;
    for (int i = 0; i < kFronds; ++i) {
        // `base` is now the top of the trunk. A frond is two triangles sharing the line from there
        // to the drooping tip, with their outer corners lifted; the darker second half makes the
        // fold visible.
        const glm::vec3 d = LowPoly::Around(i, kFronds, lean);
        const glm::vec3 side{-d.z, 0.0f, d.x};
        const glm::vec3 tip = base + d * 0.55f * size - Up(0.22f * size);
        const glm::vec3 middle = base + d * 0.3f * size + Up(0.06f * size);
        const glm::vec4 green = i % 2 ? look.foliage : look.foliageAccent;
        mesh.Triangle(base, middle + side * 0.12f * size, tip, green, base - Up(1.0f));
        mesh.Triangle(base, middle - side * 0.12f * size, tip, Shade(green, 0.92f), base - Up(1.0f));
    }
    mesh.Ball(base - Up(0.04f * size), 0.07f * size, 5, 3, Shade(look.trunk, 0.8f));
}

void AddLantern(LowPoly& mesh, glm::vec3 at, glm::vec4 stone) {
    // The parts are stacked by their numbers: foot to 0.06, post to 0.34, lamp box to 0.5, then
    // the roof. Changing one height means moving all that stands above it.
    mesh.Frustum(at, 0.14f, 0.12f, 0.06f, 6, Shade(stone, 0.9f));
    mesh.Frustum(at + Up(0.06f), 0.05f, 0.05f, 0.28f, 6, stone);
    mesh.Box(at + glm::vec3(-0.1f, 0.34f, -0.1f), at + glm::vec3(0.1f, 0.5f, 0.1f), stone,
             Shade(stone, 0.92f));
    mesh.Frustum(at + Up(0.5f), 0.2f, 0.02f, 0.14f, 6, Shade(stone, 1.06f));
}

void AddSnowman(LowPoly& mesh, glm::vec3 at, float turn) {
    mesh.Ball(at + Up(0.18f), 0.2f, 8, 4, kSnow, 0.95f, turn);
    mesh.Ball(at + Up(0.47f), 0.14f, 7, 4, kSnow, 0.95f, turn);
    mesh.Ball(at + Up(0.68f), 0.1f, 7, 3, kSnow, 1.0f, turn);
    // The nose starts at the head's radius of 0.1 and points to -z when `turn` is 0. Its ends are
    // turned about `at`, so it swings around with the body.
    const glm::vec3 face = TurnAbout(at + glm::vec3(0.0f, 0.69f, -0.1f), at, turn);
    const glm::vec3 out = TurnAbout(at + glm::vec3(0.0f, 0.69f, -0.22f), at, turn);
    mesh.Bar(face, out, 0.018f, 4, kCarrot);
    mesh.Frustum(at + Up(0.76f), 0.08f, 0.07f, 0.11f, 6, kCoal, turn);
    // The brim starts at the same height as the hat's crown but is wider and very thin, so only
    // its ring shows.
    mesh.Frustum(at + Up(0.76f), 0.12f, 0.12f, 0.015f, 6, kCoal, turn);
}

void AddMillTower(LowPoly& mesh, glm::vec3 at, glm::vec4 walls, glm::vec4 roof) {
    mesh.Frustum(at, 0.42f, 0.3f, 1.2f, 8, walls, 0.2f);
    mesh.Frustum(at + Up(1.2f), 0.36f, 0.0f, 0.45f, 8, roof, 0.2f);
    // The door and a window on the camera's side.
    mesh.Box(at + glm::vec3(-0.09f, 0.0f, -0.43f), at + glm::vec3(0.09f, 0.28f, -0.37f), Shade(roof, 0.8f),
             Shade(roof, 0.8f));
    // The wall narrows from 0.42 to 0.3 over a height of 1.2, so its radius at 0.7 is 0.35. The
    // window is therefore set further in than the door, to stand partly out of the wall.
    mesh.Box(at + glm::vec3(-0.06f, 0.7f, -0.37f), at + glm::vec3(0.06f, 0.82f, -0.31f), Shade(roof, 0.75f),
             Shade(roof, 0.75f));
    // The axle out to the hub.
    mesh.Bar(at + glm::vec3(0.0f, kMillHubHeight, -0.2f), at + glm::vec3(0.0f, kMillHubHeight, -kMillHubOut),
             0.04f, 6, Shade(roof, 0.7f));
}

// The hub is at the origin and the sails lie in the xy plane, so turning the mesh about z spins
// them in place. The tower's axle ends where this hub belongs.
void AddMillSails(LowPoly& mesh, glm::vec4 cloth, glm::vec4 wood) {
    constexpr float kLength = 0.95f;
    constexpr float kWidth = 0.2f;
    mesh.Ball(glm::vec3(0.0f), 0.07f, 6, 3, wood);
    for (int i = 0; i < 4; ++i) {
        // The extra 0.3 radians keeps the sails from resting as a plain upright cross.
        const float angle = glm::half_pi<float>() * static_cast<float>(i) + 0.3f;
        const glm::vec3 along{std::cos(angle), std::sin(angle), 0.0f};
        const glm::vec3 across{-along.y, along.x, 0.0f};
        mesh.Bar(glm::vec3(0.0f), along * kLength, 0.025f, 4, wood);
        const glm::vec3 a = along * 0.18f;
        const glm::vec3 b = along * kLength;
        const glm::vec3 front{0.0f, 0.0f, -0.02f};
        mesh.Quad(a + front, b + front, b + across * kWidth + front, a + across * kWidth + front, cloth,
                  glm::vec3(0.0f, 0.0f, 1.0f));
        // The same four corners again with the point on the other side, so the cloth can also be
        // seen from behind, a little darker.
        mesh.Quad(a + front, b + front, b + across * kWidth + front, a + across * kWidth + front,
                  Shade(cloth, 0.9f), glm::vec3(0.0f, 0.0f, -1.0f));
    }
}

// The bird is built around the origin and looks along +z, with its tail at -z; unlike the other
// animals and plants it takes no position or turn.
void AddBird(LowPoly& mesh, glm::vec4 body, glm::vec4 wing) {
    constexpr glm::vec4 kBeak{0.98f, 0.74f, 0.34f, 1.0f};
    mesh.Ball(Up(0.06f), 0.06f, 6, 3, body, 0.8f);
    mesh.Ball(glm::vec3(0.0f, 0.11f, 0.05f), 0.037f, 5, 3, body);
    mesh.Frustum(glm::vec3(0.0f, 0.105f, 0.08f), 0.012f, 0.0f, 0.03f, 3, kBeak);
    for (const float side : {-1.0f, 1.0f})
        mesh.Triangle(glm::vec3(side * 0.05f, 0.08f, 0.03f), glm::vec3(side * 0.06f, 0.08f, -0.05f),
                      glm::vec3(side * 0.035f, 0.05f, -0.09f), wing, glm::vec3(0.0f, 0.06f, 0.0f));
    mesh.Triangle(glm::vec3(-0.02f, 0.07f, -0.05f), glm::vec3(0.02f, 0.07f, -0.05f),
                  glm::vec3(0.0f, 0.09f, -0.12f), wing, glm::vec3(0.0f, 0.0f, 0.0f));
}

// ---- the seasons' decorations ----

void AddPumpkin(LowPoly& mesh, glm::vec3 at, float size, float turn) {
    constexpr int kRibs = 5;
    // The ribs are balls of radius 0.09 set 0.07 from the middle, so they overlap into one body
    // with grooves between them.
    for (int i = 0; i < kRibs; ++i) {
        const glm::vec3 d = LowPoly::Around(i, kRibs, turn) * 0.07f * size;
        mesh.Ball(at + d + Up(0.1f * size), 0.09f * size, 6, 3, i % 2 ? kPumpkin : kPumpkinDark, 0.85f, turn);
    }
    mesh.Frustum(at + Up(0.17f * size), 0.02f * size, 0.014f * size, 0.07f * size, 4, kStem, turn);
}

void AddPumpkinGlow(LowPoly& mesh, glm::vec3 at, float size, float turn) {
    // Two eyes and a grin on the side that faces the camera (-z), just proud of the skin.
    const float z = -0.178f * size;
    // Corners are given in the face's own plane for size 1. The pumpkin reaches 0.07 + 0.09 = 0.16
    // from its middle, so the plane at 0.178 clears it, provided `at` and `size` match those given
    // to AddPumpkin.
    const auto face = [&](glm::vec3 a, glm::vec3 b, glm::vec3 c) {
        // The face follows only a fifth of the turn, so a pumpkin turned by 1 radian still looks
        // nearly straight at the camera.
        mesh.Triangle(TurnAbout(at + a * size + glm::vec3(0, 0, z), at, turn * 0.2f),
                      TurnAbout(at + b * size + glm::vec3(0, 0, z), at, turn * 0.2f),
                      TurnAbout(at + c * size + glm::vec3(0, 0, z), at, turn * 0.2f), kPumpkinGlow,
                      at + Up(0.1f * size));
    };
    face({-0.075f, 0.115f, 0}, {-0.015f, 0.115f, 0}, {-0.045f, 0.16f, 0});
    face({0.015f, 0.115f, 0}, {0.075f, 0.115f, 0}, {0.045f, 0.16f, 0});
    face({-0.08f, 0.085f, 0}, {0.08f, 0.085f, 0}, {0.0f, 0.045f, 0});
}

void AddDecoratedFir(LowPoly& mesh, glm::vec3 at, float size, engine::Random& random) {
    const float turn = random.Range(0.0f, 1.0f);
    mesh.Frustum(at, 0.06f * size, 0.05f * size, 0.15f * size, 5, {0.47f, 0.32f, 0.22f, 1.0f}, turn);
    mesh.Frustum(at + Up(0.12f * size), 0.34f * size, 0.0f, 0.45f * size, 7, kFir, turn);
    mesh.Frustum(at + Up(0.36f * size), 0.26f * size, 0.0f, 0.4f * size, 7, kFirLight, turn);
    mesh.Frustum(at + Up(0.58f * size), 0.16f * size, 0.0f, 0.3f * size, 7, kFir, turn);
    // The star on top and baubles around the tiers.
    mesh.Ball(at + Up(0.9f * size), 0.045f * size, 5, 2, kBaubles[1], 1.0f, turn);
    for (int i = 0; i < 7; ++i) {
        // Baubles go to the three tiers in rotation, at heights 0.2, 0.42 and 0.64 with reaches
        // 0.3, 0.22 and 0.14. These follow the cones: the middle one has a radius of about 0.22 at
        // height 0.42, so its baubles sit on the surface. Changing a cone means adjusting both
        // formulas.
        const float tier = static_cast<float>(i % 3);
        const float height = (0.2f + tier * 0.22f) * size;
        const float reach = (0.3f - tier * 0.08f) * size;
        const glm::vec3 d = LowPoly::Around(i, 7, turn + tier);
        mesh.Ball(at + Up(height) + d * reach, 0.03f * size, 4, 2,
                  kBaubles[static_cast<size_t>(i) % kBaubles.size()]);
    }
}

void AddGift(LowPoly& mesh, glm::vec3 at, float size, glm::vec4 paper, glm::vec4 ribbon, float turn) {
    const float half = 0.08f * size;
    const float height = 0.13f * size;
    mesh.Box(at + glm::vec3(-half, 0.0f, -half), at + glm::vec3(half, height, half), paper,
             Shade(paper, 0.92f), turn);
    // The ribbons are slightly longer and higher than the box, so their faces do not coincide with
    // the paper: at size 1 they reach 0.0824 against 0.08.
    mesh.Box(at + glm::vec3(-half * 1.03f, 0.0f, -half * 0.2f),
             at + glm::vec3(half * 1.03f, height * 1.02f, half * 0.2f), ribbon, ribbon, turn);
    mesh.Box(at + glm::vec3(-half * 0.2f, 0.0f, -half * 1.03f),
             at + glm::vec3(half * 0.2f, height * 1.02f, half * 1.03f), ribbon, ribbon, turn);
    mesh.Ball(at + Up(height + 0.02f * size), 0.03f * size, 5, 2, ribbon, 0.7f, turn);
}

void AddLights(LowPoly& mesh, glm::vec3 from, glm::vec3 to, int count) {
    for (int i = 0; i < count; ++i) {
        // Bulbs sit in the middle of equal shares, so none is at an end and strings that meet do
        // not double one. Four bulbs fall at 0.125, 0.375, 0.625 and 0.875; a count of 0 adds
        // nothing.
        const float t = (static_cast<float>(i) + 0.5f) / static_cast<float>(count);
        // The factor 4 makes the parabola peak at 1, so the string hangs 0.08 deep in the middle
        // and 0.06 at a quarter of its length.
        const float sag = 4.0f * t * (1.0f - t) * 0.08f;
        const glm::vec3 at = glm::mix(from, to, t) - Up(sag);
        mesh.Ball(at, 0.028f, 5, 2, kBulbs[static_cast<size_t>(i) % kBulbs.size()]);
    }
}

} // namespace rivulet::game::SceneryKit
