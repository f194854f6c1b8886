/*
 * Hands out four shared materials through one helper, which finds each by name in MaterialLibrary
 * or makes and registers it there. Ground and scenery are lit, glow and shadow unlit, and the
 * shadow alone gets extra settings before it is registered.
 */
#include "game/scenes/SceneryMaterials.h"

#include "game/core/MaterialLibrary.h"

namespace rivulet::game::SceneryMaterials {
namespace {

// The shadows draw over the ground before any water.
constexpr int kShadowQueue = 5;

std::shared_ptr<engine::Material> Registered(const char* name, engine::ShaderKind shader,
                                             void (*dress)(engine::Material&) = nullptr) {
    // A material already registered under the name wins, and then shader and dress are ignored;
    // dress runs just on a newly made one.
    if (MaterialLibrary::Has(name)) return MaterialLibrary::Get(name);
    auto material = std::make_shared<engine::Material>(shader, name);
    if (dress) dress(*material);
    MaterialLibrary::Register(name, material);
    return material;
}

} // namespace

std::shared_ptr<engine::Material> Ground() {
    return Registered(kGround, engine::ShaderKind::Lit);
}

std::shared_ptr<engine::Material> Scenery() {
    return Registered(kScenery, engine::ShaderKind::Lit);
}

std::shared_ptr<engine::Material> Glow() {
    return Registered(kGlow, engine::ShaderKind::Unlit);
}

std::shared_ptr<engine::Material> Shadow() {
    return Registered(kShadow, engine::ShaderKind::Unlit, [](engine::Material& material) {
        material.SetBlend(engine::BlendMode::Transparent);
        material.SetRenderQueue(kShadowQueue);
    });
}

} // namespace rivulet::game::SceneryMaterials
