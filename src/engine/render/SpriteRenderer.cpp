#include "engine/render/SpriteRenderer.h"

#include "engine/core/GameObject.h"
#include "engine/render/BuiltinMaterials.h"

namespace rivulet::engine {

SpriteRenderer::SpriteRenderer()
    : material_(BuiltinMaterials::Sprite()), quad_(std::make_shared<Mesh>("Sprite quad")) {
    SetCastShadows(false);
    SetReceiveShadows(false);
}

void SpriteRenderer::SetSprite(std::shared_ptr<Sprite> sprite) {
    sprite_ = std::move(sprite);
    quadDirty_ = true;
    Changed();
}

void SpriteRenderer::SetColor(glm::vec4 color) {
    if (color_ == color) return;
    color_ = color;
    quadDirty_ = true;
    Changed();
}

void SpriteRenderer::SetFlip(bool x, bool y) {
    flipX_ = x;
    flipY_ = y;
    quadDirty_ = true;
    Changed();
}

void SpriteRenderer::SetSharedMaterial(std::shared_ptr<Material> material) {
    material_ = material ? std::move(material) : BuiltinMaterials::Sprite();
    Changed();
}

void SpriteRenderer::RebuildQuad() {
    const glm::vec2 size = sprite_->WorldSize();
    const glm::vec2 lower = -sprite_->Pivot() * size;
    const glm::vec2 upper = lower + size;
    glm::vec2 uvMin = sprite_->UvMin();
    glm::vec2 uvMax = sprite_->UvMax();
    if (flipX_) std::swap(uvMin.x, uvMax.x);
    if (flipY_) std::swap(uvMin.y, uvMax.y);
    // Texture rows run from the top, world y runs up: the upper edge takes uvMin.y.
    quad_->SetVertices(
        {{lower.x, lower.y, 0}, {lower.x, upper.y, 0}, {upper.x, upper.y, 0}, {upper.x, lower.y, 0}});
    quad_->SetNormals(std::vector<glm::vec3>(4, glm::vec3(0, 0, -1)));
    quad_->SetColors(std::vector<glm::vec4>(4, color_));
    quad_->SetUVs({{uvMin.x, uvMax.y}, {uvMin.x, uvMin.y}, {uvMax.x, uvMin.y}, {uvMax.x, uvMax.y}});
    quad_->SetIndices({0, 1, 2, 0, 2, 3});
    quadDirty_ = false;
}

void SpriteRenderer::CollectDrawItems(const ViewContext&, std::vector<DrawItem>& out) {
    if (!sprite_) return;
    if (quadDirty_) RebuildQuad();
    DrawItem item = MakeItem();
    item.mesh = quad_.get();
    item.material = material_.get();
    item.mainTexture = sprite_->GetTexture().get();
    item.model = transform->LocalToWorldMatrix();
    item.worldBounds = quad_->GetBounds().Transformed(item.model);
    out.push_back(item);
}

} // namespace rivulet::engine
