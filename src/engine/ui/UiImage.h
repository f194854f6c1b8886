#pragma once
// A picture on the overlay: a texture (or a plain colour without one) filling the
// element's rectangle, tinted by `color`.

#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"
#include "engine/ui/Graphic.h"

#include <memory>

namespace rivulet::engine {

class UiImage : public Graphic {
public:
    // Null draws a solid rectangle of `color`.
    std::shared_ptr<const Texture> texture;
    // The part of the texture shown, (0,0) its top-left corner.
    glm::vec2 uvMin{0.0f};
    glm::vec2 uvMax{1.0f};
    // Fits the picture inside the rectangle at the texture part's own aspect, centred,
    // instead of stretching it.
    bool preserveAspect = false;

    // Shows a sprite's part of its texture (the sprite's pivot and size play no part:
    // the element's rectangle places it). Null clears the texture.
    void SetSprite(const std::shared_ptr<const Sprite>& sprite);
};

} // namespace rivulet::engine
