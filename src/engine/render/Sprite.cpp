/*
 * Builds sprites whose rect lies inside their texture and turns that rect into texture
 * coordinates. Both Create() forms end in the second, which settles the texture first because the
 * clipping depends on its size.
 */
#include "engine/render/Sprite.h"

#include <algorithm>

namespace rivulet::engine {

std::shared_ptr<Sprite> Sprite::Create(std::shared_ptr<Texture> texture, float pixelsPerUnit, glm::vec2 pivot,
                                       std::string name) {
    const glm::vec2 size = texture ? glm::vec2(texture->Width(), texture->Height()) : glm::vec2(1.0f);
    return Create(std::move(texture), SpriteRect{{0.0f, 0.0f}, size}, pixelsPerUnit, pivot, std::move(name));
}

std::shared_ptr<Sprite> Sprite::Create(std::shared_ptr<Texture> texture, SpriteRect rect, float pixelsPerUnit,
                                       glm::vec2 pivot, std::string name) {
    std::shared_ptr<Sprite> sprite(new Sprite());
    sprite->name_ = std::move(name);
    sprite->texture_ = texture ? std::move(texture) : Texture::White();
    const glm::vec2 extent(sprite->texture_->Width(), sprite->texture_->Height());
    // Position first, since the room left for the size depends on it: in a 64 x 64 texture, a rect
    // at (50, 10) of size (30, 20) keeps a size of (14, 20).
    rect.position = glm::clamp(rect.position, glm::vec2(0.0f), extent);
    rect.size = glm::clamp(rect.size, glm::vec2(0.0f), extent - rect.position);
    sprite->rect_ = rect;
    sprite->pivot_ = pivot;
    // WorldSize() divides by this, so zero or less becomes the default 100.
    sprite->pixelsPerUnit_ = pixelsPerUnit > 0.0f ? pixelsPerUnit : 100.0f;
    return sprite;
}

// Pixels over texture size: x = 16 in a texture 64 wide gives 0.25.
glm::vec2 Sprite::UvMin() const {
    return rect_.position / glm::vec2(texture_->Width(), texture_->Height());
}

glm::vec2 Sprite::UvMax() const {
    return (rect_.position + rect_.size) / glm::vec2(texture_->Width(), texture_->Height());
}

} // namespace rivulet::engine
