#include "engine/render/RenderSettings.h"

#include "engine/render/VisualChanges.h"

#include <algorithm>

namespace rivulet::engine {
namespace {

template <class Map>
auto Find(const Map& map, const std::string& name) -> std::optional<typename Map::mapped_type> {
    const auto found = map.find(name);
    if (found == map.end()) return std::nullopt;
    return found->second;
}

} // namespace

RenderSettings& RenderSettings::Get() {
    static RenderSettings settings;
    return settings;
}

void RenderSettings::Reset() {
    *this = RenderSettings();
    VisualChanges::Mark();
}

void RenderSettings::SetShadows(ShadowQuality shadows) {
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

void RenderSettings::SetGlobalColor(const std::string& name, glm::vec4 color) {
    colors_[name] = color;
    VisualChanges::Mark();
}

void RenderSettings::SetGlobalFloat(const std::string& name, float value) {
    floats_[name] = value;
    VisualChanges::Mark();
}

void RenderSettings::SetGlobalVector(const std::string& name, glm::vec4 value) {
    vectors_[name] = value;
    VisualChanges::Mark();
}

void RenderSettings::SetGlobalTexture(const std::string& name, std::shared_ptr<Texture> texture) {
    textures_[name] = std::move(texture);
    VisualChanges::Mark();
}

std::optional<glm::vec4> RenderSettings::FindGlobalColor(const std::string& name) const {
    return Find(colors_, name);
}
std::optional<float> RenderSettings::FindGlobalFloat(const std::string& name) const {
    return Find(floats_, name);
}
std::optional<glm::vec4> RenderSettings::FindGlobalVector(const std::string& name) const {
    return Find(vectors_, name);
}
std::shared_ptr<Texture> RenderSettings::FindGlobalTexture(const std::string& name) const {
    return Find(textures_, name).value_or(nullptr);
}

void RenderSettings::EnableGlobalKeyword(const std::string& keyword) {
    if (keywords_.insert(keyword).second) VisualChanges::Mark();
}

void RenderSettings::DisableGlobalKeyword(const std::string& keyword) {
    if (keywords_.erase(keyword) > 0) VisualChanges::Mark();
}

} // namespace rivulet::engine
