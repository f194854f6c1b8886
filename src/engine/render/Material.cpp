/*
 * Holds the state of a material and reports changes to it. The setters for shader, blend, cull,
 * queue, parameters and keywords pass through Changed, which raises the version and marks a visual
 * change only when the value really differs. ItemLook records id and version together, so a setter
 * that bypassed Changed would leave such comparisons seeing the old look.
 */
#include "engine/render/Material.h"

#include "engine/render/ResourceId.h"
#include "engine/render/VisualChanges.h"

namespace rivulet::engine {

Material::Material(ShaderKind shader, std::string name)
    : name_(std::move(name)), shader_(shader), id_(NextResourceId()) {}

// The constructor gives the copy a fresh id, and its version starts at 1 again. The fields are
// written directly, so cloning marks no visual change by itself.
std::shared_ptr<Material> Material::Clone() const {
    auto copy = std::make_shared<Material>(shader_, name_ + " (Instance)");
    copy->blend_ = blend_;
    copy->cull_ = cull_;
    copy->renderQueue_ = renderQueue_;
    copy->properties_ = properties_;
    return copy;
}

void Material::SetShader(ShaderKind shader) {
    // The comparison must come before the assignment; the other way round it would find the values
    // equal and report nothing.
    Changed(shader_ != shader);
    shader_ = shader;
}

void Material::SetBlend(BlendMode blend) {
    Changed(blend_ != blend);
    blend_ = blend;
}

void Material::SetCull(CullMode cull) {
    Changed(cull_ != cull);
    cull_ = cull;
}

void Material::SetRenderQueue(int queue) {
    Changed(renderQueue_ != queue);
    renderQueue_ = queue;
}

void Material::SetColor(const std::string& name, glm::vec4 color) {
    Changed(properties_.SetColor(name, color));
}
void Material::SetFloat(const std::string& name, float value) {
    Changed(properties_.SetFloat(name, value));
}
void Material::SetVector(const std::string& name, glm::vec4 value) {
    Changed(properties_.SetVector(name, value));
}

void Material::SetTexture(const std::string& name, std::shared_ptr<Texture> texture) {
    Changed(properties_.SetTexture(name, std::move(texture)));
}

std::optional<glm::vec4> Material::FindColor(const std::string& name) const {
    return properties_.FindColor(name);
}
std::optional<float> Material::FindFloat(const std::string& name) const {
    return properties_.FindFloat(name);
}
std::optional<glm::vec4> Material::FindVector(const std::string& name) const {
    return properties_.FindVector(name);
}
std::shared_ptr<Texture> Material::FindTexture(const std::string& name) const {
    return properties_.FindTexture(name);
}

glm::vec4 Material::GetColor(const std::string& name, glm::vec4 fallback) const {
    // The fallback stands in for an absent value, not a zero one: a stored colour of (0, 0, 0, 0)
    // is returned as it is.
    return FindColor(name).value_or(fallback);
}

float Material::GetFloat(const std::string& name, float fallback) const {
    return FindFloat(name).value_or(fallback);
}

glm::vec4 Material::GetVector(const std::string& name, glm::vec4 fallback) const {
    return FindVector(name).value_or(fallback);
}

bool Material::HasProperty(const std::string& name) const {
    return properties_.Has(name);
}

void Material::EnableKeyword(const std::string& keyword) {
    Changed(properties_.EnableKeyword(keyword));
}
void Material::DisableKeyword(const std::string& keyword) {
    Changed(properties_.DisableKeyword(keyword));
}

void Material::Changed(bool changed) {
    if (!changed) return;
    ++version_;
    VisualChanges::Mark();
}

} // namespace rivulet::engine
