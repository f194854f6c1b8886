#include "engine/render/SpriteRenderer.h"

#include "engine/core/GameObject.h"
#include "engine/render/BuiltinMaterials.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <map>

namespace rivulet::engine {
namespace {

// What makes one sprite's quad differ from another's: its corners, its picture's corners and
// its tint.
using QuadKey = std::array<float, 12>;

// Quads in use, shared by every sprite that shows the same one (a board's ground shadows are a
// thousand of one): one mesh and one GPU copy instead of one per sprite. A shared quad is never
// changed; a sprite that changes takes another.
std::shared_ptr<Mesh> SharedQuad(glm::vec2 lower, glm::vec2 upper, glm::vec2 uvMin, glm::vec2 uvMax,
                                 glm::vec4 color) {
    static std::map<QuadKey, std::weak_ptr<Mesh>> quads;
    const QuadKey key{lower.x, lower.y, upper.x, upper.y, uvMin.x, uvMin.y,
                      uvMax.x, uvMax.y, color.x, color.y, color.z, color.w};
    // A quad with a value that is not a number cannot be told apart from others: it is its own.
    const bool comparable = std::none_of(key.begin(), key.end(), [](float v) { return std::isnan(v); });
    if (comparable)
        if (std::shared_ptr<Mesh> quad = quads[key].lock()) return quad;
    // Forget the quads no sprite shows any more before adding one.
    std::erase_if(quads, [](const auto& known) { return known.second.expired(); });
    auto quad = std::make_shared<Mesh>("Sprite quad");
    quad->SetVertices(
        {{lower.x, lower.y, 0}, {lower.x, upper.y, 0}, {upper.x, upper.y, 0}, {upper.x, lower.y, 0}});
    quad->SetNormals(std::vector<glm::vec3>(4, glm::vec3(0, 0, -1)));
    quad->SetColors(std::vector<glm::vec4>(4, color));
    // Texture rows run from the top, world y runs up: the upper edge takes uvMin.y.
    quad->SetUVs({{uvMin.x, uvMax.y}, {uvMin.x, uvMin.y}, {uvMax.x, uvMin.y}, {uvMax.x, uvMax.y}});
    quad->SetIndices({0, 1, 2, 0, 2, 3});
    if (comparable) quads[key] = quad;
    return quad;
}

} // namespace

SpriteRenderer::SpriteRenderer() : material_(BuiltinMaterials::Sprite()) {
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
    glm::vec2 uvMin = sprite_->UvMin();
    glm::vec2 uvMax = sprite_->UvMax();
    if (flipX_) std::swap(uvMin.x, uvMax.x);
    if (flipY_) std::swap(uvMin.y, uvMax.y);
    quad_ = SharedQuad(lower, lower + size, uvMin, uvMax, color_);
    quadDirty_ = false;
}

void SpriteRenderer::CollectDrawItems(const ViewContext&, std::vector<DrawItem>& out) {
    if (!sprite_) return;
    // Blended at no opacity it leaves every pixel as it was: a faded-out pointer costs no
    // drawing, and fading in from clear starts with its first visible frame.
    if (color_.w <= 0.0f && material_->IsTransparent()) return;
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
