#pragma once
// A small raster canvas for the pictures the game draws itself: button faces, level
// badges, stars, icons and path lines. Shapes are painted by their signed distance, so
// every edge is anti-aliased; a larger `feather` gives a soft edge (shadows, glows).
//
// Coordinates are pixels with the origin at the top-left corner and y down, as in the
// texture. Colours are sRGB with straight alpha; painting composites "over".

#include "engine/render/Image.h"
#include "engine/render/Texture.h"

#include <functional>
#include <glm/glm.hpp>
#include <memory>
#include <string_view>
#include <vector>

namespace rivulet::engine {
class Font;
}

namespace rivulet::game {

class Picture {
public:
    Picture(int width, int height);
    explicit Picture(glm::ivec2 size) : Picture(size.x, size.y) {}

    int Width() const { return width_; }
    int Height() const { return height_; }
    glm::vec2 Size() const { return {static_cast<float>(width_), static_cast<float>(height_)}; }
    glm::vec2 Center() const { return Size() * 0.5f; }
    // The pixel at (x, y); transparent outside the picture.
    glm::vec4 At(int x, int y) const;

    void FillCircle(glm::vec2 center, float radius, glm::vec4 color, float feather = 1.0f);
    void StrokeCircle(glm::vec2 center, float radius, float width, glm::vec4 color);
    void FillRoundedRect(glm::vec2 min, glm::vec2 max, float radius, glm::vec4 color, float feather = 1.0f);
    // The outline of that rectangle, `width` wide, centred on its edge.
    void StrokeRoundedRect(glm::vec2 min, glm::vec2 max, float radius, float width, glm::vec4 color);
    // A closed polygon, points in either winding order.
    void FillPolygon(const std::vector<glm::vec2>& points, glm::vec4 color, float feather = 1.0f);
    // A line of `width` with round caps.
    void StrokeSegment(glm::vec2 from, glm::vec2 to, float width, glm::vec4 color);
    // Part of a circle from `fromDegrees` to `toDegrees` (0 is +x, angles grow clockwise on
    // screen since y is down), with round caps.
    void StrokeArc(glm::vec2 center, float radius, float width, float fromDegrees, float toDegrees,
                   glm::vec4 color);
    // Text centred on `center`, `pixelSize` high per line; `weight` thickens the strokes by
    // that many pixels (the game's one font has no bold face). Nothing without a font.
    void DrawText(const engine::Font* font, std::string_view utf8, glm::vec2 center, float pixelSize,
                  glm::vec4 color, float weight = 0.0f);

    // Multiplies every pixel's alpha (a faded copy of a picture).
    void ScaleAlpha(float factor);
    std::shared_ptr<engine::Texture> ToTexture() const;
    // The texture of the picture `paint` gives, painted only when first drawn; `size` is the
    // size that picture has.
    static std::shared_ptr<engine::Texture> TextureLater(glm::ivec2 size, std::function<Picture()> paint);
    // The picture as 8-bit RGBA (for a PNG file).
    engine::Image ToImage() const;

    // The points of a five-pointed star around `center`, first point up.
    static std::vector<glm::vec2> StarPoints(glm::vec2 center, float outerRadius, float innerRadius);

private:
    using Distance = std::function<float(glm::vec2)>;

    // Paints where `distance` (negative inside) says, within the box min .. max.
    void Paint(glm::vec2 min, glm::vec2 max, const Distance& distance, glm::vec4 color, float feather);
    void Blend(int x, int y, glm::vec4 color, float coverage);
    std::vector<glm::vec4> BledPixels() const;

    int width_;
    int height_;
    std::vector<glm::vec4> pixels_;
};

} // namespace rivulet::game
