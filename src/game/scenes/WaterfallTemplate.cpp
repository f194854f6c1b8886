#include "game/scenes/WaterfallTemplate.h"

#include "engine/core/GameObject.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "game/scenes/BoardMaterials.h"
#include "game/scenes/ModelsWater.h"
#include "game/water_view/Waterfall.h"

namespace rivulet::game::WaterfallTemplate {
namespace {

using engine::GameObject;

// Where the curtain lands, in the exit's frame.
constexpr glm::vec3 kFoot{0.0f, -0.11f, 0.15f};

engine::MeshFilter* AddCurtain(GameObject& root) {
    static const std::shared_ptr<engine::Mesh> mesh = ModelsWater::WaterfallCurtain();
    GameObject* curtain = GameObject::Create("curtain", &root.transform);
    auto* filter = curtain->AddComponent<engine::MeshFilter>();
    filter->SetSharedMesh(mesh);
    auto* renderer = curtain->AddComponent<engine::MeshRenderer>();
    renderer->SetSharedMaterial(BoardMaterials::Waterfall());
    renderer->SetCastShadows(false);
    renderer->SetEnabled(false);
    return filter;
}

engine::ParticleSystem* AddSpray(GameObject& root) {
    GameObject* spray = GameObject::Create("spray", &root.transform);
    spray->transform.SetLocalPosition(kFoot);
    spray->transform.SetLocalEulerAngles({-70.0f, 0.0f, 0.0f}); // up and a little outwards
    auto* particles = spray->AddComponent<engine::ParticleSystem>();
    particles->SetSharedMaterial(BoardMaterials::Particles());
    particles->main.playOnAwake = false;
    particles->main.startLifetimeMin = 0.3f;
    particles->main.startLifetimeMax = 0.5f;
    particles->main.startSpeedMin = 0.35f;
    particles->main.startSpeedMax = 0.6f;
    particles->main.startSizeMin = 0.025f;
    particles->main.startSizeMax = 0.05f;
    particles->main.gravityModifier = 0.2f;
    particles->main.startColor = {0.88f, 0.97f, 1.0f, 0.8f};
    particles->main.maxParticles = 60;
    particles->shape.radius = 0.1f;
    particles->shape.angle = 35.0f;
    particles->emission.rateOverTime = 45.0f;
    particles->overLifetime.alpha = engine::Curve::Linear(0.0f, 1.0f, 1.0f, 0.0f);
    return particles;
}

GameObject* Build(engine::Transform* parent) {
    GameObject* root = GameObject::Create(kName, parent);
    auto* waterfall = root->AddComponent<Waterfall>();
    waterfall->meshFilter = AddCurtain(*root);
    waterfall->particleSystem = AddSpray(*root);
    return root;
}

} // namespace

const engine::ObjectTemplate& Get() {
    static const engine::ObjectTemplate waterfall{kName, Build};
    return waterfall;
}

} // namespace rivulet::game::WaterfallTemplate
