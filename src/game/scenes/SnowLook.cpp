#include "game/scenes/SnowLook.h"

#include "engine/core/GameObject.h"
#include "engine/render/ParticleSystem.h"
#include "game/scenery/SnowController.h"
#include "game/scenes/BoardMaterials.h"

namespace rivulet::game::SnowLook {
namespace {

constexpr float kFallSpeed = 0.55f;
// Flakes per second for each square unit of ground.
constexpr float kDensity = 0.07f;
constexpr float kStepInterval = 0.1f;

} // namespace

engine::GameObject* Build(glm::vec3 centre, glm::vec2 extent, float height, engine::Transform* parent) {
    engine::GameObject* object = engine::GameObject::Create("Snow", parent);
    object->transform.SetPosition(centre + glm::vec3(0.0f, height, 0.0f));
    // The sheet emits along its +z: turned to face the ground.
    object->transform.SetEulerAngles({90.0f, 0.0f, 0.0f});
    auto* snow = object->AddComponent<engine::ParticleSystem>();
    snow->SetSharedMaterial(BoardMaterials::Particles());
    snow->main.playOnAwake = false;
    snow->main.loop = true;
    const float life = height / kFallSpeed;
    snow->main.startLifetimeMin = life * 0.9f;
    snow->main.startLifetimeMax = life;
    snow->main.startSpeedMin = kFallSpeed * 0.85f;
    snow->main.startSpeedMax = kFallSpeed * 1.1f;
    snow->main.startSizeMin = 0.05f;
    snow->main.startSizeMax = 0.09f;
    snow->main.startColor = {1.0f, 1.0f, 1.0f, 0.95f};
    snow->main.gravityModifier = 0.0f;
    const float rate = extent.x * extent.y * kDensity;
    snow->main.maxParticles = static_cast<int>(rate * life * 1.2f) + 10;
    snow->shape.shape = engine::ParticleShape::Box;
    snow->shape.boxSize = {extent.x, extent.y, 0.1f};
    snow->emission.rateOverTime = rate;
    snow->overLifetime.alpha = engine::Curve::Linear(0.8f, 1.0f, 1.0f, 0.0f);
    // Flakes drift slowly: ten steps a second look as soft as sixty and cost a sixth.
    snow->main.stepInterval = kStepInterval;
    object->AddComponent<SnowController>()->snow = snow;
    return object;
}

} // namespace rivulet::game::SnowLook
