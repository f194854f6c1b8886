#pragma once
// A picture cut from a texture, placed in world units: `rect` (texture pixels, top-left
// origin) is shown `rect size / pixelsPerUnit` world units large, around `pivot`
// (0..1 of the rect, (0.5, 0.5) the centre, y up).

#include "engine/render/Texture.h"

#include <glm/glm.hpp>
#include <memory>
#include <string>

namespace rivulet::engine {

struct SpriteRect {
    glm::vec2 position{0.0f}; // texture pixels, top-left corner
    glm::vec2 size{0.0f};
};

class Sprite {
public:
    // A sprite showing the whole texture.
    static std::shared_ptr<Sprite> Create(std::shared_ptr<Texture> texture, float pixelsPerUnit = 100.0f,
                                          glm::vec2 pivot = glm::vec2(0.5f), std::string name = {});
    // A part of the texture; the rect is clipped to the texture.
    static std::shared_ptr<Sprite> Create(std::shared_ptr<Texture> texture, SpriteRect rect,
                                          float pixelsPerUnit, glm::vec2 pivot = glm::vec2(0.5f),
                                          std::string name = {});

    const std::string& Name() const { return name_; }
    const std::shared_ptr<Texture>& GetTexture() const { return texture_; }
    SpriteRect Rect() const { return rect_; }
    glm::vec2 Pivot() const { return pivot_; }
    float PixelsPerUnit() const { return pixelsPerUnit_; }
    // World size of the picture.
    glm::vec2 WorldSize() const { return rect_.size / pixelsPerUnit_; }
    // Texture coordinates of the rect's corners (top-left, bottom-right).
    glm::vec2 UvMin() const;
    glm::vec2 UvMax() const;

private:
    Sprite() = default;

    std::string name_;
    std::shared_ptr<Texture> texture_;
    SpriteRect rect_;
    glm::vec2 pivot_{0.5f};
    float pixelsPerUnit_ = 100.0f;
};

} // namespace rivulet::engine
