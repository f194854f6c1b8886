#include "game/scenery/CloudsLook.h"

#include "engine/core/Curve.h"
#include "engine/render/Material.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Texture.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <vector>

namespace rivulet::game::CloudsLook {
namespace {

constexpr int kTextureSize = 128;
// Transparent particles draw in this queue, after the scene's water and sprites, so the
// clouds are always in front.
constexpr int kCloudsRenderQueue = 4000;

// Lobes of one puff in texture units (centre x, centre y with y down, radius): a big
// dome, two shoulders, a flattened base.
struct Lobe {
    float x, y, radius;
};
constexpr std::array<Lobe, 6> kLobes{{
    {0.50f, 0.48f, 0.26f},
    {0.32f, 0.56f, 0.19f},
    {0.68f, 0.55f, 0.20f},
    {0.42f, 0.38f, 0.17f},
    {0.60f, 0.36f, 0.15f},
    {0.50f, 0.62f, 0.22f},
}};

float Smoothstep(float edge0, float edge1, float x) {
    const float t = std::clamp((x - edge0) / (edge1 - edge0), 0.0f, 1.0f);
    return t * t * (3.0f - 2.0f * t);
}

// 0 outside the puff, rising softly to 1 well inside it.
float Density(float x, float y) {
    float density = 0.0f;
    for (const Lobe& lobe : kLobes) {
        const float dx = x - lobe.x;
        const float dy = y - lobe.y;
        density += std::exp(-(dx * dx + dy * dy) / (lobe.radius * lobe.radius));
    }
    return density;
}

uint8_t ToByte(float value) {
    return static_cast<uint8_t>(std::lround(std::clamp(value, 0.0f, 1.0f) * 255.0f));
}

std::shared_ptr<engine::Texture> MakePuff() {
    std::vector<uint8_t> pixels(static_cast<size_t>(kTextureSize * kTextureSize * 4));
    for (int py = 0; py < kTextureSize; ++py) {
        for (int px = 0; px < kTextureSize; ++px) {
            const float x = (static_cast<float>(px) + 0.5f) / kTextureSize;
            const float y = (static_cast<float>(py) + 0.5f) / kTextureSize;
            const float alpha = Smoothstep(0.35f, 1.6f, Density(x, y));
            // Light from above: the underside takes the shade of the sky it hides.
            const float shade = Smoothstep(0.35f, 0.8f, y);
            const size_t at = static_cast<size_t>((py * kTextureSize + px) * 4);
            pixels[at + 0] = ToByte(1.0f - 0.10f * shade);
            pixels[at + 1] = ToByte(1.0f - 0.07f * shade);
            pixels[at + 2] = ToByte(1.0f - 0.02f * shade);
            pixels[at + 3] = ToByte(alpha);
        }
    }
    auto texture = std::make_shared<engine::Texture>(kTextureSize, kTextureSize, std::move(pixels));
    texture->SetFilter(engine::TextureFilter::Trilinear);
    return texture;
}

std::shared_ptr<engine::Material> MakeMaterial() {
    auto material = std::make_shared<engine::Material>(engine::ShaderKind::Unlit, "Clouds");
    material->SetBlend(engine::BlendMode::Transparent);
    material->SetCull(engine::CullMode::None);
    material->SetRenderQueue(kCloudsRenderQueue);
    material->SetMainTexture(PuffTexture());
    return material;
}

// A puff fades in as it forms, holds, and thins out over the second half of its life, so
// the clouds left when the sky counts as clear are already faint.
engine::Curve AlphaOverLifetime() {
    return engine::Curve({{0.0f, 0.0f, 0.0f, 0.0f},
                          {0.15f, 1.0f, 0.0f, 0.0f},
                          {0.5f, 1.0f, 0.0f, 0.0f},
                          {1.0f, 0.0f, 0.0f, 0.0f}});
}

} // namespace

const std::shared_ptr<engine::Texture>& PuffTexture() {
    static const std::shared_ptr<engine::Texture> texture = MakePuff();
    return texture;
}

void Configure(engine::ParticleSystem& system) {
    engine::ParticleMainModule& main = system.main;
    main.loop = true;
    main.playOnAwake = false;
    main.duration = 5.0f;
    main.startLifetimeMin = 0.9f;
    main.startLifetimeMax = 1.1f;
    main.startLifetimeMultiplier = 1.0f;
    main.startSpeedMin = 0.3f;
    main.startSpeedMax = 0.9f;
    main.startSizeMin = 3.2f;
    main.startSizeMax = 5.6f;
    main.startColor = {1.0f, 1.0f, 1.0f, 0.92f};
    main.maxParticles = 800;
    // The sheet moves with the camera: a zoom or a pan never leaves a hole in it.
    main.simulateInWorldSpace = false;

    system.emission.enabled = false;
    system.emission.rateOverTime = 1.0f;
    system.emission.rateOverTimeMultiplier = kStockEmission;

    system.shape.shape = engine::ParticleShape::Box;
    system.shape.boxSize = {0.6f, 2.0f * kSheetHalfHeight, 2.0f * kSheetHalfWidth};

    system.overLifetime.alpha = AlphaOverLifetime();
    system.overLifetime.size = engine::Curve::Linear(0.0f, 0.8f, 1.0f, 1.15f);

    system.SetCastShadows(false);
    system.SetReceiveShadows(false);
    system.SetSharedMaterial(MakeMaterial());
    // A system added outside a scene build has already woken and started playing.
    system.Stop(false, engine::ParticleStopBehavior::StopEmittingAndClear);
}

} // namespace rivulet::game::CloudsLook
