#include "game/widgets/Picture.h"

#include "engine/core/Log.h"
#include "engine/render/Font.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/constants.hpp>
#include <string>

namespace rivulet::game {
namespace {

float Coverage(float distance, float feather) {
    return std::clamp(0.5f - distance / std::max(feather, 1e-3f), 0.0f, 1.0f);
}

float SegmentDistance(glm::vec2 p, glm::vec2 a, glm::vec2 b) {
    const glm::vec2 ab = b - a;
    const float lengthSquared = glm::dot(ab, ab);
    const float t = lengthSquared > 0.0f ? std::clamp(glm::dot(p - a, ab) / lengthSquared, 0.0f, 1.0f) : 0.0f;
    return glm::length(p - (a + ab * t));
}

float RoundedRectDistance(glm::vec2 p, glm::vec2 min, glm::vec2 max, float radius) {
    const glm::vec2 center = (min + max) * 0.5f;
    const glm::vec2 half = (max - min) * 0.5f;
    const float r = std::min({radius, half.x, half.y});
    const glm::vec2 q = glm::abs(p - center) - half + glm::vec2(r);
    return glm::length(glm::max(q, glm::vec2(0.0f))) + std::min(std::max(q.x, q.y), 0.0f) - r;
}

// Signed distance to a polygon: the distance to its nearest edge, negative inside.
float PolygonDistance(glm::vec2 p, const std::vector<glm::vec2>& points) {
    float distance = std::numeric_limits<float>::max();
    bool inside = false;
    for (size_t i = 0, j = points.size() - 1; i < points.size(); j = i++) {
        const glm::vec2 a = points[j];
        const glm::vec2 b = points[i];
        distance = std::min(distance, SegmentDistance(p, a, b));
        if ((b.y > p.y) != (a.y > p.y) && p.x < (a.x - b.x) * (p.y - b.y) / (a.y - b.y) + b.x)
            inside = !inside;
    }
    return inside ? -distance : distance;
}

// Distance to an arc of a circle with round ends.
float ArcDistance(glm::vec2 p, glm::vec2 center, float radius, float from, float to) {
    const glm::vec2 d = p - center;
    float angle = std::atan2(d.y, d.x);
    const float span = to - from;
    float relative = std::fmod(angle - from, glm::two_pi<float>());
    if (relative < 0.0f) relative += glm::two_pi<float>();
    if (relative <= span) return std::abs(glm::length(d) - radius);
    const glm::vec2 start = center + radius * glm::vec2(std::cos(from), std::sin(from));
    const glm::vec2 end = center + radius * glm::vec2(std::cos(to), std::sin(to));
    return std::min(glm::length(p - start), glm::length(p - end));
}

float Bilinear(const engine::Texture& atlas, glm::vec2 uv) {
    const int w = atlas.Width();
    const int h = atlas.Height();
    const glm::vec2 texel = uv * glm::vec2(w, h) - glm::vec2(0.5f);
    const int x0 = static_cast<int>(std::floor(texel.x));
    const int y0 = static_cast<int>(std::floor(texel.y));
    const float fx = texel.x - static_cast<float>(x0);
    const float fy = texel.y - static_cast<float>(y0);
    const auto alpha = [&](int x, int y) {
        x = std::clamp(x, 0, w - 1);
        y = std::clamp(y, 0, h - 1);
        return atlas.AlphaAt(x, y) / 255.0f;
    };
    const float top = glm::mix(alpha(x0, y0), alpha(x0 + 1, y0), fx);
    const float bottom = glm::mix(alpha(x0, y0 + 1), alpha(x0 + 1, y0 + 1), fx);
    return glm::mix(top, bottom, fy);
}

} // namespace

Picture::Picture(int width, int height)
    : width_(std::max(width, 1)), height_(std::max(height, 1)),
      pixels_(static_cast<size_t>(width_ * height_), glm::vec4(0.0f)) {}

glm::vec4 Picture::At(int x, int y) const {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return glm::vec4(0.0f);
    return pixels_[static_cast<size_t>(y * width_ + x)];
}

void Picture::Blend(int x, int y, glm::vec4 color, float coverage) {
    const float alpha = color.w * coverage;
    if (alpha <= 0.0f) return;
    glm::vec4& under = pixels_[static_cast<size_t>(y * width_ + x)];
    const float outAlpha = alpha + under.w * (1.0f - alpha);
    const glm::vec3 rgb = (glm::vec3(color) * alpha + glm::vec3(under) * under.w * (1.0f - alpha)) / outAlpha;
    under = glm::vec4(rgb, outAlpha);
}

void Picture::Paint(glm::vec2 min, glm::vec2 max, const Distance& distance, glm::vec4 color, float feather) {
    const int x0 = std::max(0, static_cast<int>(std::floor(min.x - feather)));
    const int y0 = std::max(0, static_cast<int>(std::floor(min.y - feather)));
    const int x1 = std::min(width_, static_cast<int>(std::ceil(max.x + feather)) + 1);
    const int y1 = std::min(height_, static_cast<int>(std::ceil(max.y + feather)) + 1);
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x)
            Blend(x, y, color, Coverage(distance({x + 0.5f, y + 0.5f}), feather));
}

void Picture::FillCircle(glm::vec2 center, float radius, glm::vec4 color, float feather) {
    Paint(
        center - radius, center + radius, [=](glm::vec2 p) { return glm::length(p - center) - radius; },
        color, feather);
}

void Picture::StrokeCircle(glm::vec2 center, float radius, float width, glm::vec4 color) {
    const float outer = radius + width * 0.5f;
    Paint(
        center - outer, center + outer,
        [=](glm::vec2 p) { return std::abs(glm::length(p - center) - radius) - width * 0.5f; }, color, 1.0f);
}

void Picture::FillRoundedRect(glm::vec2 min, glm::vec2 max, float radius, glm::vec4 color, float feather) {
    Paint(
        min, max, [=](glm::vec2 p) { return RoundedRectDistance(p, min, max, radius); }, color, feather);
}

void Picture::StrokeRoundedRect(glm::vec2 min, glm::vec2 max, float radius, float width, glm::vec4 color) {
    const float half = width * 0.5f;
    Paint(
        min - half, max + half,
        [=](glm::vec2 p) { return std::abs(RoundedRectDistance(p, min, max, radius)) - half; }, color, 1.0f);
}

void Picture::FillPolygon(const std::vector<glm::vec2>& points, glm::vec4 color, float feather) {
    if (points.size() < 3) return;
    glm::vec2 min = points.front();
    glm::vec2 max = points.front();
    for (const glm::vec2 point : points) {
        min = glm::min(min, point);
        max = glm::max(max, point);
    }
    Paint(
        min, max, [&points](glm::vec2 p) { return PolygonDistance(p, points); }, color, feather);
}

void Picture::StrokeSegment(glm::vec2 from, glm::vec2 to, float width, glm::vec4 color) {
    const float half = width * 0.5f;
    Paint(
        glm::min(from, to) - half, glm::max(from, to) + half,
        [=](glm::vec2 p) { return SegmentDistance(p, from, to) - half; }, color, 1.0f);
}

void Picture::StrokeArc(glm::vec2 center, float radius, float width, float fromDegrees, float toDegrees,
                        glm::vec4 color) {
    const float from = glm::radians(fromDegrees);
    const float to = glm::radians(std::max(toDegrees, fromDegrees));
    const float outer = radius + width * 0.5f;
    Paint(
        center - outer, center + outer,
        [=](glm::vec2 p) { return ArcDistance(p, center, radius, from, to) - width * 0.5f; }, color, 1.0f);
}

void Picture::DrawText(const engine::Font* font, std::string_view utf8, glm::vec2 center, float pixelSize,
                       glm::vec4 color, float weight) {
    if (!font || utf8.empty()) return;
    std::vector<engine::GlyphQuad> quads;
    font->Layout(utf8, pixelSize, engine::TextAlignment::Center, quads);
    const glm::vec2 size = font->Measure(utf8, pixelSize);
    // Layout puts the first line's top at 0 and centres lines on x = 0.
    const glm::vec2 origin{center.x, center.y - size.y * 0.5f};

    std::vector<float> mask(pixels_.size(), 0.0f);
    const engine::Texture& atlas = *font->Atlas();
    for (const engine::GlyphQuad& quad : quads) {
        const glm::vec2 min = origin + quad.min;
        const glm::vec2 max = origin + quad.max;
        const int x0 = std::max(0, static_cast<int>(std::floor(min.x)));
        const int y0 = std::max(0, static_cast<int>(std::floor(min.y)));
        const int x1 = std::min(width_, static_cast<int>(std::ceil(max.x)));
        const int y1 = std::min(height_, static_cast<int>(std::ceil(max.y)));
        for (int y = y0; y < y1; ++y) {
            for (int x = x0; x < x1; ++x) {
                const glm::vec2 f = (glm::vec2(x + 0.5f, y + 0.5f) - min) / (max - min);
                const float coverage = Bilinear(atlas, glm::mix(quad.uvMin, quad.uvMax, f));
                float& at = mask[static_cast<size_t>(y * width_ + x)];
                at = std::max(at, coverage);
            }
        }
    }
    if (weight > 0.0f) {
        // Thickens by taking the strongest coverage within `weight` pixels.
        const std::vector<float> source = mask;
        const int reach = static_cast<int>(std::ceil(weight));
        for (int y = 0; y < height_; ++y) {
            for (int x = 0; x < width_; ++x) {
                float strongest = 0.0f;
                for (int dy = -reach; dy <= reach; ++dy) {
                    for (int dx = -reach; dx <= reach; ++dx) {
                        const int sx = x + dx;
                        const int sy = y + dy;
                        if (sx < 0 || sy < 0 || sx >= width_ || sy >= height_) continue;
                        const float falloff =
                            std::clamp(weight + 0.5f - std::sqrt(float(dx * dx + dy * dy)), 0.0f, 1.0f);
                        strongest =
                            std::max(strongest, source[static_cast<size_t>(sy * width_ + sx)] * falloff);
                    }
                }
                mask[static_cast<size_t>(y * width_ + x)] = strongest;
            }
        }
    }
    for (int y = 0; y < height_; ++y)
        for (int x = 0; x < width_; ++x)
            Blend(x, y, color, mask[static_cast<size_t>(y * width_ + x)]);
}

void Picture::ScaleAlpha(float factor) {
    for (glm::vec4& pixel : pixels_)
        pixel.w *= factor;
}

// Clear pixels take the colour of their painted neighbours, so that filtering between a
// shape's edge and the clear pixels beside it does not darken the edge.
std::vector<glm::vec4> Picture::BledPixels() const {
    std::vector<glm::vec4> pixels = pixels_;
    for (int pass = 0; pass < 2; ++pass) {
        const std::vector<glm::vec4> source = pixels;
        for (int y = 0; y < height_; ++y) {
            for (int x = 0; x < width_; ++x) {
                glm::vec4& pixel = pixels[static_cast<size_t>(y * width_ + x)];
                if (pixel.w > 0.0f) continue;
                glm::vec3 sum(0.0f);
                float weight = 0.0f;
                for (int dy = -1; dy <= 1; ++dy) {
                    for (int dx = -1; dx <= 1; ++dx) {
                        const int sx = x + dx;
                        const int sy = y + dy;
                        if (sx < 0 || sy < 0 || sx >= width_ || sy >= height_) continue;
                        const glm::vec4 near = source[static_cast<size_t>(sy * width_ + sx)];
                        const float w =
                            near.w > 0.0f ? 1.0f : (glm::vec3(near) != glm::vec3(0.0f) ? 0.5f : 0.0f);
                        sum += glm::vec3(near) * w;
                        weight += w;
                    }
                }
                if (weight > 0.0f) pixel = glm::vec4(sum / weight, 0.0f);
            }
        }
    }
    return pixels;
}

engine::Image Picture::ToImage() const {
    const std::vector<glm::vec4> pixels = BledPixels();
    std::vector<uint8_t> rgba(pixels.size() * 4);
    for (size_t i = 0; i < pixels.size(); ++i) {
        const glm::vec4 pixel = glm::clamp(pixels[i], 0.0f, 1.0f);
        for (int c = 0; c < 4; ++c)
            rgba[i * 4 + static_cast<size_t>(c)] = static_cast<uint8_t>(std::lround(pixel[c] * 255.0f));
    }
    return {width_, height_, std::move(rgba)};
}

namespace {

std::shared_ptr<engine::Texture> AsPicture(std::shared_ptr<engine::Texture> texture) {
    texture->SetFilter(engine::TextureFilter::Trilinear);
    // Pictures are drawn, never read back: the GPU's copy is enough.
    texture->KeepOnlyOnGpu();
    return texture;
}

} // namespace

std::shared_ptr<engine::Texture> Picture::ToTexture() const {
    return AsPicture(std::make_shared<engine::Texture>(width_, height_, ToImage().rgba));
}

std::shared_ptr<engine::Texture> Picture::TextureLater(glm::ivec2 size, std::function<Picture()> paint) {
    return AsPicture(engine::Texture::Painted(size.x, size.y, [size, paint = std::move(paint)] {
        const Picture picture = paint();
        if (picture.width_ != size.x || picture.height_ != size.y)
            engine::Log::Error("A picture painted at " + std::to_string(picture.width_) + " x " +
                               std::to_string(picture.height_) + " was promised at " +
                               std::to_string(size.x) + " x " + std::to_string(size.y));
        return picture.ToImage().rgba;
    }));
}

std::vector<glm::vec2> Picture::StarPoints(glm::vec2 center, float outerRadius, float innerRadius) {
    std::vector<glm::vec2> points;
    for (int i = 0; i < 10; ++i) {
        const float radius = i % 2 == 0 ? outerRadius : innerRadius;
        const float angle = glm::radians(-90.0f + 36.0f * static_cast<float>(i));
        points.push_back(center + radius * glm::vec2(std::cos(angle), std::sin(angle)));
    }
    return points;
}

} // namespace rivulet::game
