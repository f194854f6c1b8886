#pragma once
// Draws a sprite as a quad in its object's x-y plane, facing -z (towards a camera that
// looks down +z), tinted by a colour. Sprites belong to the transparent pass, ordered by
// SortingOrder and then by distance. Without a sprite nothing is drawn.

#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/Renderer.h"
#include "engine/render/Sprite.h"

#include <memory>

namespace rivulet::engine {

class SpriteRenderer : public Renderer {
public:
    SpriteRenderer();

    const std::shared_ptr<Sprite>& GetSprite() const { return sprite_; }
    void SetSprite(std::shared_ptr<Sprite> sprite);
    // sRGB colour with straight alpha; multiplies the picture.
    glm::vec4 Color() const { return color_; }
    void SetColor(glm::vec4 color);
    bool FlipX() const { return flipX_; }
    bool FlipY() const { return flipY_; }
    void SetFlip(bool x, bool y);
    // The material the quad draws with; the built-in sprite material by default.
    const std::shared_ptr<Material>& SharedMaterial() const { return material_; }
    void SetSharedMaterial(std::shared_ptr<Material> material);

    void CollectDrawItems(const ViewContext& view, std::vector<DrawItem>& out) override;

private:
    void RebuildQuad();

    std::shared_ptr<Sprite> sprite_;
    glm::vec4 color_{1.0f};
    bool flipX_ = false;
    bool flipY_ = false;
    std::shared_ptr<Material> material_;
    std::shared_ptr<Mesh> quad_; // shared with every sprite that shows the same quad
    bool quadDirty_ = true;
};

} // namespace rivulet::engine
