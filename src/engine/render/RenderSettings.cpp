/*
 * Keeps one process-wide settings object and tells the renderer when it has changed. Setters store
 * their value and end in Changed(), which moves version_ on and marks VisualChanges, whose version
 * RenderSystem::NeedsRedraw() compares with the last one drawn. Global shader values live in a
 * ShaderProperties, whose report decides through ChangedIf() whether a call counts as a change.
 */
#include "engine/render/RenderSettings.h"

#include "engine/render/VisualChanges.h"

#include <algorithm>

namespace rivulet::engine {

RenderSettings& RenderSettings::Get() {
    static RenderSettings settings;
    return settings;
}

void RenderSettings::Reset() {
    // The assignment below also puts version_ back to 1, so the count is carried across it. At
    // version 7 a reset ends at 8; without this a reader that remembered an old number could meet
    // it again and miss the change.
    const uint64_t version = version_;
    *this = RenderSettings();
    version_ = version;
    Changed();
}

void RenderSettings::Changed() {
    ++version_;
    VisualChanges::Mark();
}

void RenderSettings::SetShadows(ShadowQuality shadows) {
    if (shadows_ == shadows) return; // the quality test applies the same look again
    shadows_ = shadows;
    Changed();
}

void RenderSettings::SetEdgeSmoothing(bool smooth) {
    if (edgeSmoothing_ == smooth) return;
    edgeSmoothing_ = smooth;
    Changed();
}

// Out-of-range sizes are pulled to the nearest limit, not refused: 100 becomes 256 and 10000
// becomes 8192.
void RenderSettings::SetShadowMapSize(int texels) {
    // Below 256 the shadows turn to mush; above 8192 some drivers refuse the texture.
    shadowMapSize_ = std::clamp(texels, 256, 8192);
    Changed();
}

void RenderSettings::SetAmbient(glm::vec4 sky, glm::vec4 ground) {
    ambientSky_ = sky;
    ambientGround_ = ground;
    Changed();
}

void RenderSettings::SetGlobalColor(const std::string& name, glm::vec4 color) {
    ChangedIf(globals_.SetColor(name, color));
}
void RenderSettings::SetGlobalFloat(const std::string& name, float value) {
    ChangedIf(globals_.SetFloat(name, value));
}
void RenderSettings::SetGlobalVector(const std::string& name, glm::vec4 value) {
    ChangedIf(globals_.SetVector(name, value));
}
// Textures compare by pointer, so setting the same one again marks nothing.
void RenderSettings::SetGlobalTexture(const std::string& name, std::shared_ptr<Texture> texture) {
    ChangedIf(globals_.SetTexture(name, std::move(texture)));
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
// Null stands both for a name never set and for one set to a null texture.
std::shared_ptr<Texture> RenderSettings::FindGlobalTexture(const std::string& name) const {
    return globals_.FindTexture(name);
}

void RenderSettings::EnableGlobalKeyword(const std::string& keyword) {
    ChangedIf(globals_.EnableKeyword(keyword));
}
void RenderSettings::DisableGlobalKeyword(const std::string& keyword) {
    ChangedIf(globals_.DisableKeyword(keyword));
}

void RenderSettings::ChangedIf(bool changed) {
    if (changed) Changed();
}

} // namespace rivulet::engine
