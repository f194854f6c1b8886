#include "engine/render/RenderSettings.h"

#include "engine/render/VisualChanges.h"

#include <algorithm>

namespace rivulet::engine {

RenderSettings& RenderSettings::Get() {
    static RenderSettings settings;
    return settings;
}

void RenderSettings::Reset() {
    *this = RenderSettings();
    VisualChanges::Mark();
}

void RenderSettings::SetShadows(ShadowQuality shadows) {
    if (shadows_ == shadows) return; // the quality test applies the same look again
    shadows_ = shadows;
    VisualChanges::Mark();
}

void RenderSettings::SetShadowMapSize(int texels) {
    // Below 256 the shadows turn to mush; above 8192 some drivers refuse the texture.
    shadowMapSize_ = std::clamp(texels, 256, 8192);
    VisualChanges::Mark();
}

void RenderSettings::SetAmbient(glm::vec4 sky, glm::vec4 ground) {
    ambientSky_ = sky;
    ambientGround_ = ground;
    VisualChanges::Mark();
}

namespace {

void MarkIf(bool changed) {
    if (changed) VisualChanges::Mark();
}

} // namespace

void RenderSettings::SetGlobalColor(const std::string& name, glm::vec4 color) {
    MarkIf(globals_.SetColor(name, color));
}
void RenderSettings::SetGlobalFloat(const std::string& name, float value) {
    MarkIf(globals_.SetFloat(name, value));
}
void RenderSettings::SetGlobalVector(const std::string& name, glm::vec4 value) {
    MarkIf(globals_.SetVector(name, value));
}
void RenderSettings::SetGlobalTexture(const std::string& name, std::shared_ptr<Texture> texture) {
    MarkIf(globals_.SetTexture(name, std::move(texture)));
}

std::optional<glm::vec4> RenderSettings::FindGlobalColor(const std::string& name) const {
    return globals_.FindColor(name);
}
std::optional<float> RenderSettings::FindGlobalFloat(const std::string& name) const {
    return globals_.FindFloat(name);
}
std::optional<glm::vec4> RenderSettings::FindGlobalVector(const std::string& name) const {
    return globals_.FindVector(name);
}
std::shared_ptr<Texture> RenderSettings::FindGlobalTexture(const std::string& name) const {
    return globals_.FindTexture(name);
}

void RenderSettings::EnableGlobalKeyword(const std::string& keyword) {
    MarkIf(globals_.EnableKeyword(keyword));
}
void RenderSettings::DisableGlobalKeyword(const std::string& keyword) {
    MarkIf(globals_.DisableKeyword(keyword));
}

} // namespace rivulet::engine
