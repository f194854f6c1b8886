/*
 * Resolves a shader parameter by asking the material first, then the global settings, then the
 * caller's fallback. Textures have no fallback and end in null; keywords are combined instead of
 * overridden.
 */
#include "engine/render/ShaderValues.h"

#include "engine/render/RenderSettings.h"

namespace rivulet::engine::ShaderValues {

glm::vec4 Color(const Material& material, const std::string& name, glm::vec4 fallback) {
    // Being set is what counts, not the value: a material's own black wins over a global white.
    if (auto own = material.FindColor(name)) return *own;
    return RenderSettings::Get().FindGlobalColor(name).value_or(fallback);
}

float Float(const Material& material, const std::string& name, float fallback) {
    if (auto own = material.FindFloat(name)) return *own;
    return RenderSettings::Get().FindGlobalFloat(name).value_or(fallback);
}

glm::vec4 Vector(const Material& material, const std::string& name, glm::vec4 fallback) {
    if (auto own = material.FindVector(name)) return *own;
    return RenderSettings::Get().FindGlobalVector(name).value_or(fallback);
}

std::shared_ptr<Texture> TextureOf(const Material& material, const std::string& name) {
    if (auto own = material.FindTexture(name)) return own;
    return RenderSettings::Get().FindGlobalTexture(name);
}

// Either side is enough, so a material cannot switch off a keyword that is enabled globally.
bool Keyword(const Material& material, const std::string& keyword) {
    return material.IsKeywordEnabled(keyword) || RenderSettings::Get().IsGlobalKeywordEnabled(keyword);
}

} // namespace rivulet::engine::ShaderValues
