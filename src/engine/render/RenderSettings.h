#pragma once
// Render state the game sets that belongs to no object: shadows (switched by the quality
// level), ambient light, and global shader values that every material falls back to.
// One per process, like the quality settings of a device; headless tests read it as the
// window would. Every change marks a visual change.

#include "engine/render/ShaderProperties.h"
#include "engine/render/Texture.h"

#include <glm/glm.hpp>
#include <memory>
#include <optional>
#include <string>

namespace rivulet::engine {

enum class ShadowQuality {
    Off,
    Soft, // a shadow map sampled with percentage-closer filtering
};

class RenderSettings {
public:
    static RenderSettings& Get();
    // Back to the defaults (tests).
    void Reset();

    ShadowQuality Shadows() const { return shadows_; }
    void SetShadows(ShadowQuality shadows);
    bool ShadowsEnabled() const { return shadows_ != ShadowQuality::Off; }
    // Smoothing of the edges of shapes: multisampling where the driver makes it cheap, an
    // edge-smoothing pass over the picture where it does not (software renderers).
    bool EdgeSmoothing() const { return edgeSmoothing_; }
    void SetEdgeSmoothing(bool smooth);
    // Side of the square shadow map in texels.
    int ShadowMapSize() const { return shadowMapSize_; }
    void SetShadowMapSize(int texels);

    // Hemisphere ambient: light from the sky on upward faces, from the ground on downward
    // ones, blended by the normal. sRGB colours.
    glm::vec4 AmbientSky() const { return ambientSky_; }
    glm::vec4 AmbientGround() const { return ambientGround_; }
    void SetAmbient(glm::vec4 sky, glm::vec4 ground);

    // Global shader values: what a material reads when it does not set the name itself.
    void SetGlobalColor(const std::string& name, glm::vec4 color);
    void SetGlobalFloat(const std::string& name, float value);
    void SetGlobalVector(const std::string& name, glm::vec4 value);
    void SetGlobalTexture(const std::string& name, std::shared_ptr<Texture> texture);
    std::optional<glm::vec4> FindGlobalColor(const std::string& name) const;
    std::optional<float> FindGlobalFloat(const std::string& name) const;
    std::optional<glm::vec4> FindGlobalVector(const std::string& name) const;
    std::shared_ptr<Texture> FindGlobalTexture(const std::string& name) const;
    void EnableGlobalKeyword(const std::string& keyword);
    void DisableGlobalKeyword(const std::string& keyword);
    bool IsGlobalKeywordEnabled(const std::string& keyword) const {
        return globals_.IsKeywordEnabled(keyword);
    }

    // Moves on with every change: anything here may change every pixel.
    uint64_t Version() const { return version_; }

private:
    RenderSettings() = default;
    void Changed();
    void ChangedIf(bool changed);

    ShadowQuality shadows_ = ShadowQuality::Soft;
    bool edgeSmoothing_ = true;
    // Soft shadows of a small board need no more; on a software renderer every texel is
    // memory and drawing time.
    int shadowMapSize_ = 1024;
    glm::vec4 ambientSky_{0.74f, 0.80f, 0.90f, 1.0f};
    glm::vec4 ambientGround_{0.62f, 0.55f, 0.48f, 1.0f};
    ShaderProperties globals_;
    uint64_t version_ = 1;
};

} // namespace rivulet::engine
