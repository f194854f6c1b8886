#include "game/widgets/AppIcon.h"

#include "game/widgets/MenuArt.h"

#include <algorithm>

namespace rivulet::game::AppIcon {
namespace {

constexpr float kDesign = 256.0f;
constexpr glm::vec4 kGrass{0.60f, 0.80f, 0.55f, 1.0f};
constexpr glm::vec4 kGrassEdge{0.45f, 0.66f, 0.43f, 1.0f};

} // namespace

Picture Draw(int size) {
    Picture picture(size, size);
    const float s = static_cast<float>(size) / kDesign;
    const auto at = [s](float x, float y) { return glm::vec2(x, y) * s; };
    // Edges stay at least a pixel soft, so the smallest sizes do not alias.
    const float soft = std::max(1.0f, s);

    picture.FillRoundedRect(at(22, 30), at(238, 244), 56 * s, MenuArt::kShadow, 14 * s);
    picture.FillRoundedRect(at(18, 18), at(238, 238), 56 * s, kGrassEdge, soft);
    picture.FillRoundedRect(at(26, 26), at(230, 230), 50 * s, kGrass, soft);

    // A corner channel: stone walls, the water inside, from the spring at the top left to
    // the open end at the bottom right.
    const glm::vec2 bend = at(70, 186);
    picture.StrokeArc(bend, 92 * s, 64 * s, -90.0f, 0.0f, MenuArt::kStone);
    picture.StrokeArc(bend, 92 * s, 34 * s, -90.0f, 0.0f, MenuArt::kWater);
    picture.StrokeArc(bend, 100 * s, 6 * s, -80.0f, -20.0f, {0.85f, 0.93f, 1.0f, 0.8f});

    picture.FillPolygon(Picture::StarPoints(at(184, 74), 42 * s, 18 * s), MenuArt::kGoldEdge, soft);
    picture.FillPolygon(Picture::StarPoints(at(184, 76), 34 * s, 15 * s), MenuArt::kGold, soft);
    return picture;
}

} // namespace rivulet::game::AppIcon
