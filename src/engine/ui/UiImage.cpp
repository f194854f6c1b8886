/*
 * Copies a sprite's texture and UV range; null also resets the range to the full 0..1.
 */
#include "engine/ui/UiImage.h"

namespace rivulet::engine {

void UiImage::SetSprite(const std::shared_ptr<const Sprite>& sprite) {
    texture = sprite ? sprite->GetTexture() : nullptr;
    uvMin = sprite ? sprite->UvMin() : glm::vec2(0.0f);
    uvMax = sprite ? sprite->UvMax() : glm::vec2(1.0f);
}

} // namespace rivulet::engine
