#include "engine/render/Material.h"

#include "engine/render/VisualChanges.h"

#include <atomic>

namespace rivulet::engine {
namespace {

uint64_t NextMaterialId() {
    static std::atomic<uint64_t> next{1};
    return next++;
}

template <class Map>
auto Find(const Map& map, const std::string& name) -> std::optional<typename Map::mapped_type> {
    const auto found = map.find(name);
    if (found == map.end()) return std::nullopt;
    return found->second;
}

} // namespace

Material::Material(ShaderKind shader, std::string name)
    : name_(std::move(name)), shader_(shader), id_(NextMaterialId()) {}

std::shared_ptr<Material> Material::Clone() const {
    auto copy = std::make_shared<Material>(shader_, name_ + " (Instance)");
    copy->blend_ = blend_;
    copy->cull_ = cull_;
    copy->renderQueue_ = renderQueue_;
    copy->colors_ = colors_;
    copy->floats_ = floats_;
    copy->vectors_ = vectors_;
    copy->textures_ = textures_;
    copy->keywords_ = keywords_;
    return copy;
}

void Material::SetShader(ShaderKind shader) {
    shader_ = shader;
    Changed();
}

void Material::SetBlend(BlendMode blend) {
    blend_ = blend;
    Changed();
}

void Material::SetCull(CullMode cull) {
    cull_ = cull;
    Changed();
}

void Material::SetRenderQueue(int queue) {
    renderQueue_ = queue;
    Changed();
}

void Material::SetColor(const std::string& name, glm::vec4 color) {
    colors_[name] = color;
    Changed();
}

void Material::SetFloat(const std::string& name, float value) {
    floats_[name] = value;
    Changed();
}

void Material::SetVector(const std::string& name, glm::vec4 value) {
    vectors_[name] = value;
    Changed();
}

void Material::SetTexture(const std::string& name, std::shared_ptr<Texture> texture) {
    textures_[name] = std::move(texture);
    Changed();
}

std::optional<glm::vec4> Material::FindColor(const std::string& name) const {
    return Find(colors_, name);
}
std::optional<float> Material::FindFloat(const std::string& name) const {
    return Find(floats_, name);
}
std::optional<glm::vec4> Material::FindVector(const std::string& name) const {
    return Find(vectors_, name);
}

std::shared_ptr<Texture> Material::FindTexture(const std::string& name) const {
    return Find(textures_, name).value_or(nullptr);
}

glm::vec4 Material::GetColor(const std::string& name, glm::vec4 fallback) const {
    return FindColor(name).value_or(fallback);
}

float Material::GetFloat(const std::string& name, float fallback) const {
    return FindFloat(name).value_or(fallback);
}

glm::vec4 Material::GetVector(const std::string& name, glm::vec4 fallback) const {
    return FindVector(name).value_or(fallback);
}

bool Material::HasProperty(const std::string& name) const {
    return colors_.contains(name) || floats_.contains(name) || vectors_.contains(name) ||
           textures_.contains(name);
}

void Material::EnableKeyword(const std::string& keyword) {
    if (keywords_.insert(keyword).second) Changed();
}

void Material::DisableKeyword(const std::string& keyword) {
    if (keywords_.erase(keyword) > 0) Changed();
}

void Material::Changed() {
    ++version_;
    VisualChanges::Mark();
}

} // namespace rivulet::engine
