#pragma once
// How a surface is shaded: a shader, a blend mode, and named parameters and keywords
// that the shader reads.
//
// Materials are shared through std::shared_ptr. A renderer's shared material changes
// every object that uses it; MeshRenderer::GetMaterial() gives the renderer its own copy
// first (Clone), so that a change touches only that object.
//
// Parameter lookup when drawing: the material's value, else the global value of the
// same name (RenderSettings), else the shader's default. Colours are sRGB with straight
// alpha. Names the built-in shaders read:
//   all      "_Color" (tint, white), "_MainTex" (texture, white)
//   Lit      "_AO_Strength" (ambient light scale, 1), "_LightAttenuation" (direct light
//            scale, 1), "_TransparencyY" (x, y: world heights over which alpha fades
//            from 0 at x to 1 at y; off when x == y), "_SnowColor", keyword "_WINTER_ON"
//            (upward faces take the snow colour), "_ColorBottom" and "_BottomBleed" (x, y, z:
//            below world height y the colour turns towards _ColorBottom, wholly by
//            strength z at height x and below; off when z is 0), keyword "_STRIPES_ON"
//            (upward faces wear diagonal bands of "_StripeColor", its alpha their
//            strength, "_StripeScale" bands per world unit along x + z)
//   Gradient "_ColorTop", "_ColorMid", "_ColorBot" (along the mesh's v coordinate)

#include "engine/render/ShaderProperties.h"
#include "engine/render/Texture.h"

#include <cstdint>
#include <glm/glm.hpp>
#include <memory>
#include <optional>
#include <set>
#include <string>

namespace rivulet::engine {

enum class ShaderKind {
    Lit,      // directional light, hemisphere ambient, rim, shadows
    Unlit,    // texture x colour x vertex colour (sprites, text, particles)
    Gradient, // three-colour vertical gradient (sky backgrounds)
};

enum class BlendMode {
    Opaque,
    Transparent, // straight alpha, drawn after opaque geometry, back to front
    Additive,    // glows and sparks; drawn with the transparent pass
};

enum class CullMode { Back, None };

class Material {
public:
    explicit Material(ShaderKind shader = ShaderKind::Lit, std::string name = {});
    Material(const Material&) = delete;
    Material& operator=(const Material&) = delete;

    // A copy with its own identity and " (Instance)" added to the name.
    std::shared_ptr<Material> Clone() const;

    const std::string& Name() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }

    ShaderKind Shader() const { return shader_; }
    void SetShader(ShaderKind shader);
    BlendMode Blend() const { return blend_; }
    void SetBlend(BlendMode blend);
    bool IsTransparent() const { return blend_ != BlendMode::Opaque; }
    CullMode Cull() const { return cull_; }
    void SetCull(CullMode cull);
    // Orders transparent draws before distance does: lower first.
    int RenderQueue() const { return renderQueue_; }
    void SetRenderQueue(int queue);

    void SetColor(const std::string& name, glm::vec4 color);
    void SetFloat(const std::string& name, float value);
    void SetVector(const std::string& name, glm::vec4 value);
    void SetTexture(const std::string& name, std::shared_ptr<Texture> texture);
    // Absent when the material does not set the parameter itself.
    std::optional<glm::vec4> FindColor(const std::string& name) const;
    std::optional<float> FindFloat(const std::string& name) const;
    std::optional<glm::vec4> FindVector(const std::string& name) const;
    std::shared_ptr<Texture> FindTexture(const std::string& name) const;
    // The material's value, or `fallback`.
    glm::vec4 GetColor(const std::string& name, glm::vec4 fallback = glm::vec4(0.0f)) const;
    float GetFloat(const std::string& name, float fallback = 0.0f) const;
    glm::vec4 GetVector(const std::string& name, glm::vec4 fallback = glm::vec4(0.0f)) const;
    bool HasProperty(const std::string& name) const;

    // "_Color" and "_MainTex".
    glm::vec4 Color() const { return GetColor("_Color", glm::vec4(1.0f)); }
    void SetColor(glm::vec4 color) { SetColor("_Color", color); }
    std::shared_ptr<Texture> MainTexture() const { return FindTexture("_MainTex"); }
    void SetMainTexture(std::shared_ptr<Texture> texture) { SetTexture("_MainTex", std::move(texture)); }

    void EnableKeyword(const std::string& keyword);
    void DisableKeyword(const std::string& keyword);
    bool IsKeywordEnabled(const std::string& keyword) const { return properties_.IsKeywordEnabled(keyword); }
    const std::set<std::string>& Keywords() const { return properties_.Keywords(); }
    const ShaderProperties& Properties() const { return properties_; }

    uint64_t Id() const { return id_; }
    uint64_t Version() const { return version_; }

private:
    // Marks a change when `changed` (a setter's report) holds.
    void Changed(bool changed = true);

    std::string name_;
    ShaderKind shader_;
    BlendMode blend_ = BlendMode::Opaque;
    CullMode cull_ = CullMode::Back;
    int renderQueue_ = 0;
    ShaderProperties properties_;
    uint64_t id_;
    uint64_t version_ = 1;
};

} // namespace rivulet::engine
