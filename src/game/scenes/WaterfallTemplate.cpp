#include "game/scenes/WaterfallTemplate.h"

#include "engine/core/GameObject.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "game/scenes/BoardMaterials.h"
#include "game/scenes/ModelsWater.h"
#include "game/scenes/SprayLook.h"
#include "game/water_view/Waterfall.h"

namespace rivulet::game::WaterfallTemplate {
namespace {

using engine::GameObject;

// Where the water leaves the channel and where the curtain lands, in the exit's frame.
constexpr glm::vec3 kLip{0.0f, 0.04f, 0.0f};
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

// Droplets thrown up where the water leaves the channel, and a softer splash where it lands;
// the first is what shows a spill against a neighbour's wall, where the curtain is hidden.
engine::ParticleSystem* AddDroplets(engine::Transform& parent, const char* name, glm::vec3 at, float pitch,
                                    float speed, float rate) {
    GameObject* spray = GameObject::Create(name, &parent);
    spray->transform.SetLocalPosition(at);
    spray->transform.SetLocalEulerAngles({pitch, 0.0f, 0.0f});
    SprayLook look;
    look.lifetime = {0.3f, 0.55f};
    look.speed = {speed * 0.6f, speed};
    look.size = {0.07f, 0.12f};
    look.color = {0.62f, 0.86f, 0.96f, 1.0f};
    look.radius = 0.1f;
    look.angle = 22.0f;
    look.rate = rate;
    look.endSize = 0.5f;
    engine::ParticleSystem* particles = AddSpray(*spray, look);
    return particles;
}

engine::ParticleSystem* AddLipAndFootSpray(GameObject& root) {
    // Up and a little outwards from the lip; the landing splash plays and stops with it.
    engine::ParticleSystem* lip = AddDroplets(root.transform, "spray", kLip, -80.0f, 1.5f, 60.0f);
    AddDroplets(*lip->transform, "splash",
                lip->transform->InverseTransformPoint(root.transform.TransformPoint(kFoot)), 0.0f, 0.6f,
                30.0f);
    return lip;
}

GameObject* Build(engine::Transform* parent) {
    GameObject* root = GameObject::Create(kName, parent);
    auto* waterfall = root->AddComponent<Waterfall>();
    waterfall->meshFilter = AddCurtain(*root);
    waterfall->particleSystem = AddLipAndFootSpray(*root);
    return root;
}

} // namespace

const engine::ObjectTemplate& Get() {
    static const engine::ObjectTemplate waterfall{kName, Build};
    return waterfall;
}

} // namespace rivulet::game::WaterfallTemplate
