/*
 * Assembles a sheep from a few shared low-poly meshes and moves it with clips that key only the
 * positions of its parts. Place instantiates the template from Get, whose builder hangs body,
 * head, legs and shadow under one root and gives that root the animator and SheepBehaviour. The
 * clips address the parts by name, so the names used in Build and in the clips must stay the same.
 * Meshes, shadow picture, controller and template are function-local statics: the first use makes
 * them and later sheep share them.
 */
#include "game/scenes/SheepTemplate.h"

#include "engine/core/GameObject.h"
#include "engine/render/Animator.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/SpriteRenderer.h"
#include "game/scenery/SheepBehaviour.h"
#include "game/scenes/LowPoly.h"
#include "game/scenes/ModelsDecor.h"
#include "game/scenes/SceneryMaterials.h"

#include <array>

namespace rivulet::game::SheepTemplate {
namespace {

constexpr glm::vec4 kWool{0.97f, 0.95f, 0.90f, 1.0f};
constexpr glm::vec4 kWoolShade{0.90f, 0.87f, 0.82f, 1.0f};
constexpr glm::vec4 kFace{0.36f, 0.31f, 0.30f, 1.0f};
constexpr glm::vec4 kLeg{0.30f, 0.26f, 0.25f, 1.0f};
constexpr glm::vec4 kEar{0.42f, 0.36f, 0.34f, 1.0f};

// Where the head is held: up while walking, down in the grass while grazing.
constexpr glm::vec3 kHeadUp{0.0f, 0.22f, 0.17f};
constexpr glm::vec3 kHeadDown{0.0f, 0.12f, 0.21f};
constexpr float kStep = 0.12f; // how high a leg lifts, and how far the body bobs, in tenths
// A leg's index here is also the number in its name. WalkClip pairs 0 with 3 and 1 with 2 as the
// diagonals, so reordering these entries would change the gait.
constexpr std::array<glm::vec3, 4> kLegs{{
    {-0.06f, 0.0f, 0.09f}, // front left
    {0.06f, 0.0f, 0.09f},  // front right
    {-0.06f, 0.0f, -0.09f},
    {0.06f, 0.0f, -0.09f},
}};

// The lambda runs on the first call only; later calls return the same mesh, so editing it at run
// time would alter every sheep. The puffs are laid out around the part's own origin, which Build
// places at height 0.2.
std::shared_ptr<engine::Mesh> Body() {
    static const std::shared_ptr<engine::Mesh> mesh = [] {
        LowPoly model;
        // Puffs of wool along the back.
        model.Ball({0.0f, 0.0f, 0.0f}, 0.13f, 7, 4, kWool, 0.85f);
        model.Ball({0.0f, 0.02f, 0.08f}, 0.1f, 6, 3, kWool, 0.9f, 0.4f);
        model.Ball({0.0f, 0.01f, -0.08f}, 0.105f, 6, 3, kWoolShade, 0.9f, 0.2f);
        model.Ball({0.05f, 0.05f, 0.0f}, 0.08f, 5, 3, kWool, 1.0f, 0.7f);
        model.Ball({-0.05f, 0.05f, -0.02f}, 0.08f, 5, 3, kWool, 1.0f, 1.1f);
        return model.Finish("Sheep body");
    }();
    return mesh;
}

std::shared_ptr<engine::Mesh> Head() {
    static const std::shared_ptr<engine::Mesh> mesh = [] {
        LowPoly model;
        model.Ball({0.0f, 0.0f, 0.02f}, 0.055f, 6, 3, kFace, 1.1f);
        model.Ball({0.0f, 0.045f, -0.01f}, 0.05f, 5, 3, kWool, 0.7f, 0.3f);
        // The sign mirrors the x coordinates, so one set of corners gives both ears.
        for (const float side : {-1.0f, 1.0f})
            model.Triangle({side * 0.04f, 0.03f, 0.0f}, {side * 0.1f, 0.02f, -0.02f},
                           {side * 0.045f, 0.0f, -0.03f}, kEar, {0.0f, 0.0f, 0.02f});
        return model.Finish("Sheep head");
    }();
    return mesh;
}

std::shared_ptr<engine::Mesh> Leg() {
    static const std::shared_ptr<engine::Mesh> mesh = [] {
        LowPoly model;
        model.Frustum({0.0f, 0.0f, 0.0f}, 0.022f, 0.026f, 0.13f, 5, kLeg);
        return model.Finish("Sheep leg");
    }();
    return mesh;
}

// The name is the key the clips use for this part. Mesh and material are set as shared ones, so
// the four legs reuse one mesh and only their positions differ.
engine::GameObject* Part(const char* name, engine::GameObject& root, std::shared_ptr<engine::Mesh> mesh,
                         glm::vec3 at) {
    engine::GameObject* part = engine::GameObject::Create(name, &root.transform);
    part->transform.SetLocalPosition(at);
    part->AddComponent<engine::MeshFilter>()->SetSharedMesh(std::move(mesh));
    auto* renderer = part->AddComponent<engine::MeshRenderer>();
    renderer->SetSharedMaterial(SceneryMaterials::Scenery());
    renderer->SetCastShadows(false);
    renderer->SetReceiveShadows(false);
    return part;
}

// Build and both clips take leg names from here, which keeps them matching: leg 2 is "Leg 2"
// everywhere.
std::string LegName(size_t leg) {
    return "Leg " + std::to_string(leg);
}

// Diagonal pairs of legs lift in turn while the body bobs; the head is up.
std::shared_ptr<engine::AnimationClip> WalkClip() {
    constexpr float kCycle = 0.5f;
    auto clip = std::make_shared<engine::AnimationClip>("Walk", engine::WrapMode::Loop);
    // With kStep at 0.12 a leg lifts 0.024, and the body's bob below is 0.12 * 0.08 = 0.0096.
    const float lift = kStep * 0.2f;
    for (size_t leg = 0; leg < kLegs.size(); ++leg) {
        // Legs 0 and 3 are up a quarter into the cycle, at 0.125 s, while 1 and 2 are down; at
        // 0.375 s they swap. The first and last keys are equal, so the loop closes without a jump.
        const bool first = leg == 0 || leg == 3;
        const glm::vec3 down = kLegs[leg];
        const glm::vec3 up = down + glm::vec3(0.0f, lift, first ? 0.02f : -0.02f);
        clip->AddPositionKeys(LegName(leg), {{0.0f, down},
                                             {kCycle * 0.25f, first ? up : down},
                                             {kCycle * 0.5f, down},
                                             {kCycle * 0.75f, first ? down : up},
                                             {kCycle, down}});
    }
    // The resting height 0.2 is repeated in GrazeClip and Build; change all three together or the
    // body jumps between stances. The body rises twice per cycle, once with each pair of legs.
    const glm::vec3 body{0.0f, 0.2f, 0.0f};
    const glm::vec3 bob = body + glm::vec3(0.0f, kStep * 0.08f, 0.0f);
    clip->AddPositionKeys(
        "Body",
        {{0.0f, body}, {kCycle * 0.25f, bob}, {kCycle * 0.5f, body}, {kCycle * 0.75f, bob}, {kCycle, body}});
    clip->AddPositionKeys("Head", {{0.0f, kHeadUp},
                                   {kCycle * 0.25f, kHeadUp + glm::vec3(0.0f, 0.008f, 0.0f)},
                                   {kCycle * 0.5f, kHeadUp},
                                   {kCycle * 0.75f, kHeadUp + glm::vec3(0.0f, 0.008f, 0.0f)},
                                   {kCycle, kHeadUp}});
    // The length equals the time of the last keys, so the loop restarts exactly on the closing
    // pose.
    clip->SetLength(kCycle);
    return clip;
}

// The legs settle, the head goes down to the grass and stays there.
std::shared_ptr<engine::AnimationClip> GrazeClip() {
    auto clip = std::make_shared<engine::AnimationClip>("Graze", engine::WrapMode::Once);
    // One key per leg and one for the body put the parts the walk moves back at their standing
    // positions.
    for (size_t leg = 0; leg < kLegs.size(); ++leg)
        clip->AddPositionKeys(LegName(leg), {{0.0f, kLegs[leg]}});
    clip->AddPositionKeys("Body", {{0.0f, glm::vec3(0.0f, 0.2f, 0.0f)}});
    // The head stays up until 0.3 s, then sinks over 0.6 s from height 0.22 to 0.12 while reaching
    // 0.04 further forward.
    clip->AddPositionKeys("Head", {{0.0f, kHeadUp}, {0.3f, kHeadUp}, {0.9f, kHeadDown}});
    return clip;
}

engine::GameObject* Build(engine::Transform* parent) {
    engine::GameObject* sheep = engine::GameObject::Create("Sheep", parent);
    Part("Body", *sheep, Body(), {0.0f, 0.2f, 0.0f});
    // The head starts in the pose that the graze clip ends in.
    Part("Head", *sheep, Head(), kHeadDown);
    for (size_t leg = 0; leg < kLegs.size(); ++leg)
        Part(LegName(leg).c_str(), *sheep, Leg(), kLegs[leg]);

    engine::GameObject* shadow = engine::GameObject::Create("shadow", &sheep->transform);
    shadow->transform.SetLocalPosition({0.0f, 0.006f, 0.0f});
    // A quarter turn about x lays the sprite flat, so its scale in y (0.45) runs along the sheep's
    // length. The small height above keeps it off the ground plane.
    shadow->transform.SetLocalEulerAngles({90.0f, 0.0f, 0.0f});
    shadow->transform.SetLocalScale({0.32f, 0.45f, 1.0f});
    auto* sprite = shadow->AddComponent<engine::SpriteRenderer>();
    static const std::shared_ptr<engine::Sprite> picture = ModelsDecor::GroundShadow();
    sprite->SetSprite(picture);
    sprite->SetSortingOrder(-10);
    sprite->SetCastShadows(false);

    sheep->AddComponent<engine::Animator>()->SetController(Controller());
    sheep->AddComponent<SheepBehaviour>();
    return sheep;
}

} // namespace

const std::shared_ptr<engine::AnimatorController>& Controller() {
    static const std::shared_ptr<engine::AnimatorController> controller = [] {
        auto made = std::make_shared<engine::AnimatorController>();
        made->AddParameter(SheepBehaviour::kMove, engine::AnimatorParameterType::Trigger);
        made->AddParameter(SheepBehaviour::kStop, engine::AnimatorParameterType::Trigger);
        made->AddParameter(SheepBehaviour::kCycleOffset, engine::AnimatorParameterType::Float);
        // The state is added under the constant, but the stop transition below spells it "Stand";
        // the two must agree.
        made->AddState(SheepBehaviour::kStandState, GrazeClip());
        engine::AnimatorState walk;
        walk.name = "Walk";
        walk.clip = WalkClip();
        walk.cycleOffsetParameter = SheepBehaviour::kCycleOffset;
        // The walk clip moves the parts only within the sheep, so the advance comes from this
        // motion along +z. At 0.28 a second, one 0.5 s cycle covers 0.14.
        walk.motion = {0.0f, 0.0f, kWalkSpeed};
        made->AddState(std::move(walk));
        made->AddTransition("", "Walk", {engine::AnimatorCondition(SheepBehaviour::kMove)});
        made->AddTransition("", "Stand", {engine::AnimatorCondition(SheepBehaviour::kStop)});
        return made;
    }();
    return controller;
}

const engine::ObjectTemplate& Get() {
    static const engine::ObjectTemplate sheep{"Sheep", Build};
    return sheep;
}

// Position, heading and scale go on the root, in the parent's frame, so the parts and the shadow
// follow together and the clips' local keys stay valid.
engine::GameObject* Place(engine::Transform* parent, glm::vec3 localPosition, float heading, float scale) {
    engine::GameObject* sheep = engine::Instantiate(Get(), parent);
    sheep->transform.SetLocalPosition(localPosition);
    sheep->transform.SetLocalEulerAngles({0.0f, heading, 0.0f});
    sheep->transform.SetLocalScale(glm::vec3(scale));
    return sheep;
}

} // namespace rivulet::game::SheepTemplate
