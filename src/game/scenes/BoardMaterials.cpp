#include "game/scenes/BoardMaterials.h"

#include "engine/render/BuiltinMaterials.h"
#include "game/core/MaterialLibrary.h"
#include "game/core/PlayerSettings.h"
#include "game/core/Style.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace rivulet::game::BoardMaterials {
namespace {

// Water draws after everything opaque; the curtains after the surfaces they pour from.
constexpr int kWaterQueue = 10;
constexpr int kWaterfallQueue = 11;

// The colour-blind-safe look: deep water against the light channels, and on the surfaces
// light bands, so a channel that holds water differs from a dry one in brightness and in
// pattern, whatever hues the player tells apart.
constexpr glm::vec4 kSafeWaterTint{0.42f, 0.46f, 0.66f, 1.0f};
constexpr glm::vec4 kSafeStripes{1.0f, 0.98f, 0.94f, 0.55f};
constexpr float kSafeStripesPerUnit = 5.0f;

void ApplyPlayerLook(engine::Material& water, bool surface) {
    const bool safe = PlayerSettings::ColourBlindSafe();
    water.SetColor(safe ? kSafeWaterTint : glm::vec4(1.0f));
    if (!surface) return;
    if (!safe) {
        water.DisableKeyword("_STRIPES_ON");
        return;
    }
    water.SetColor("_StripeColor", kSafeStripes);
    water.SetFloat("_StripeScale", kSafeStripesPerUnit);
    water.EnableKeyword("_STRIPES_ON");
}

// The registered water materials follow the player's choice while they live.
void FollowPlayerLook() {
    static bool following = false;
    if (following) return;
    following = true;
    PlayerSettings::Changed().Subscribe([] {
        if (MaterialLibrary::Has(kWater)) ApplyPlayerLook(*MaterialLibrary::Get(kWater), true);
        if (MaterialLibrary::Has(kWaterfall)) ApplyPlayerLook(*MaterialLibrary::Get(kWaterfall), false);
    });
}

std::shared_ptr<engine::Material> RegisteredWater(const char* name, int queue) {
    FollowPlayerLook();
    if (MaterialLibrary::Has(name)) {
        // A new level scene reads the choice afresh (a new data folder may hold another).
        std::shared_ptr<engine::Material> held = MaterialLibrary::Get(name);
        ApplyPlayerLook(*held, queue == kWaterQueue);
        return held;
    }
    auto material = std::make_shared<engine::Material>(engine::ShaderKind::Lit, name);
    material->SetBlend(engine::BlendMode::Transparent);
    material->SetCull(engine::CullMode::None);
    material->SetRenderQueue(queue);
    ApplyPlayerLook(*material, queue == kWaterQueue);
    MaterialLibrary::Register(name, material);
    return material;
}

// A soft round dot, bright in the middle: droplets instead of square sprites.
std::shared_ptr<engine::Texture> RoundDot() {
    constexpr int kSize = 32;
    std::vector<uint8_t> pixels(static_cast<size_t>(kSize * kSize * 4));
    for (int y = 0; y < kSize; ++y)
        for (int x = 0; x < kSize; ++x) {
            const float dx = (static_cast<float>(x) + 0.5f) / kSize - 0.5f;
            const float dy = (static_cast<float>(y) + 0.5f) / kSize - 0.5f;
            const float r = std::sqrt(dx * dx + dy * dy) * 2.0f;
            const float alpha = std::clamp((1.0f - r) * 3.0f, 0.0f, 1.0f);
            const float core = std::clamp(1.0f - r * 1.6f, 0.0f, 1.0f);
            const size_t at = static_cast<size_t>((y * kSize + x) * 4);
            pixels[at + 0] = static_cast<uint8_t>(200 + 55 * core);
            pixels[at + 1] = static_cast<uint8_t>(220 + 35 * core);
            pixels[at + 2] = 255;
            pixels[at + 3] = static_cast<uint8_t>(alpha * 255.0f);
        }
    return std::make_shared<engine::Texture>(kSize, kSize, std::move(pixels));
}

} // namespace

std::shared_ptr<engine::Material> Channels() {
    const std::string& name = Style::Instance()->style.arcwayMaterial;
    return MaterialLibrary::Get(name.empty() ? "Arcway" : name);
}

std::shared_ptr<engine::Material> Water() {
    return RegisteredWater(kWater, kWaterQueue);
}

std::shared_ptr<engine::Material> Waterfall() {
    return RegisteredWater(kWaterfall, kWaterfallQueue);
}

std::shared_ptr<engine::Material> Particles() {
    static const std::shared_ptr<engine::Material> droplets = [] {
        std::shared_ptr<engine::Material> material = engine::BuiltinMaterials::Particle()->Clone();
        material->SetName("Droplets");
        material->SetMainTexture(RoundDot());
        return material;
    }();
    return droplets;
}

} // namespace rivulet::game::BoardMaterials
