/*
 * Keeps one process-wide list of enabled lights, which OnEnable and OnDisable maintain and Sun
 * searches by world. The setters store their value, clamped where it has a range, and then mark
 * the light's world as visually changed.
 */
#include "engine/render/Light.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"

#include <algorithm>

namespace rivulet::engine {
namespace {

std::vector<Light*>& EnabledLights() {
    static std::vector<Light*> lights;
    return lights;
}

} // namespace

Light::~Light() {
    // The list holds raw pointers, so a light destroyed while still listed would leave Sun a
    // dangling one.
    std::erase(EnabledLights(), this);
}

Light* Light::Sun(const World& world) {
    // Lights are appended as they are enabled, so the one enabled earliest wins; re-enabling a
    // light moves it to the back.
    for (Light* light : EnabledLights())
        if (&light->gameObject->GetWorld() == &world) return light;
    return nullptr;
}

void Light::OnEnable() {
    EnabledLights().push_back(this);
    Changed();
}

void Light::OnDisable() {
    std::erase(EnabledLights(), this);
    Changed();
}

void Light::Changed() {
    if (gameObject) gameObject->GetWorld().MarkVisualChange();
}

void Light::SetColor(glm::vec4 color) {
    color_ = color;
    Changed();
}

void Light::SetIntensity(float intensity) {
    intensity_ = std::max(intensity, 0.0f);
    Changed();
}

void Light::SetCastsShadows(bool casts) {
    shadows_ = casts;
    Changed();
}

void Light::SetShadowStrength(float strength) {
    shadowStrength_ = std::clamp(strength, 0.0f, 1.0f);
    Changed();
}

glm::vec3 Light::Direction() const {
    return transform->Forward();
}

} // namespace rivulet::engine
