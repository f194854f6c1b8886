#pragma once
// A directional light: the sun of the scene. It shines along its object's +z axis.
// The first active, enabled light is the one the lit shader uses; a scene without one
// is lit by the ambient light alone.

#include "engine/core/Component.h"

#include <glm/glm.hpp>

namespace rivulet::engine {

class World;

class Light : public Component {
public:
    ~Light() override;

    // The light the lit shader uses in `world`, or null.
    static Light* Sun(const World& world);

    // sRGB colour.
    glm::vec4 Color() const { return color_; }
    void SetColor(glm::vec4 color);
    float Intensity() const { return intensity_; }
    void SetIntensity(float intensity);
    // Whether the light casts shadows (when RenderSettings has shadows on).
    bool CastsShadows() const { return shadows_; }
    void SetCastsShadows(bool casts);
    // 0: shadows invisible ... 1: no direct light in shadow.
    float ShadowStrength() const { return shadowStrength_; }
    void SetShadowStrength(float strength);

    glm::vec3 Direction() const;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void Changed();

    glm::vec4 color_{1.0f, 0.96f, 0.88f, 1.0f};
    float intensity_ = 1.0f;
    bool shadows_ = true;
    float shadowStrength_ = 0.75f;
};

} // namespace rivulet::engine
