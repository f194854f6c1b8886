#include "game/scenes/BoardMaterials.h"

#include "engine/render/BuiltinMaterials.h"
#include "game/core/MaterialLibrary.h"
#include "game/core/Style.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace rivulet::game::BoardMaterials {
namespace {

// Water draws after everything opaque; the curtains after the surfaces they pour from.
constexpr int kWaterQueue = 10;
constexpr int kWaterfallQueue = 11;

std::shared_ptr<engine::Material> RegisteredWater(const char* name, int queue) {
    if (MaterialLibrary::Has(name)) return MaterialLibrary::Get(name);
    auto material = std::make_shared<engine::Material>(engine::ShaderKind::Lit, name);
    material->SetBlend(engine::BlendMode::Transparent);
    material->SetCull(engine::CullMode::None);
    material->SetRenderQueue(queue);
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
