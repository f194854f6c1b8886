#include "game/scenes/BoardMaterials.h"

#include "engine/render/BuiltinMaterials.h"
#include "game/core/MaterialLibrary.h"
#include "game/core/Style.h"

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
    return engine::BuiltinMaterials::Particle();
}

} // namespace rivulet::game::BoardMaterials
