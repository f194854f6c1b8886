#include "game/tutorial/TutorialPointer.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Animation.h"
#include "engine/render/BuiltinMaterials.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "game/scenes/BoardMaterials.h"
#include "game/widgets/MenuArt.h"
#include "game/widgets/Picture.h"

namespace rivulet::game::TutorialPointer {
namespace {

// The hand picture, in pixels of a 256 x 256 canvas with y down.
constexpr float kCanvas = 256.0f;
constexpr glm::vec2 kFingertip{118.0f, 14.0f};
// World height of the picture.
constexpr float kHandSize = 0.95f;
// The hand leans in from the lower right, as a right hand reaching over the board would.
constexpr float kLeanDegrees = -24.0f;
// How far above the piece the finger hovers before it taps, along the screen's up.
constexpr float kLift = 0.28f;
// Drawn after the board's sprays, and by its materials' queue after its water too.
constexpr int kSortingOrder = 40;

constexpr glm::vec4 kOutline = MenuArt::kInk;
constexpr glm::vec4 kSkin = MenuArt::kCream;
constexpr glm::vec4 kCuff = MenuArt::kCoral;

void Hand(Picture& picture, float outline) {
    // Outline pass with `outline` > 0, fill pass with 0: the same shapes, the fill thinner.
    const auto shape = [&](glm::vec2 from, glm::vec2 to, float width, glm::vec4 color) {
        picture.StrokeSegment(from, to, width + outline * 2.0f, outline > 0.0f ? kOutline : color);
    };
    shape({118.0f, 34.0f}, {118.0f, 140.0f}, 40.0f, kSkin);  // index finger
    shape({152.0f, 126.0f}, {154.0f, 150.0f}, 36.0f, kSkin); // folded fingers
    shape({180.0f, 134.0f}, {180.0f, 158.0f}, 34.0f, kSkin);
    shape({204.0f, 144.0f}, {202.0f, 166.0f}, 30.0f, kSkin);
    shape({94.0f, 176.0f}, {70.0f, 138.0f}, 34.0f, kSkin); // thumb
    if (outline > 0.0f) {
        picture.FillRoundedRect({92.0f - outline, 124.0f - outline}, {214.0f + outline, 222.0f + outline},
                                40.0f + outline, kOutline);
        picture.FillRoundedRect({104.0f - outline, 206.0f - outline}, {204.0f + outline, 246.0f + outline},
                                12.0f + outline, kOutline);
        return;
    }
    picture.FillRoundedRect({92.0f, 124.0f}, {214.0f, 222.0f}, 40.0f, kSkin); // palm
    picture.FillRoundedRect({104.0f, 206.0f}, {204.0f, 246.0f}, 12.0f, kCuff);
    // The knuckle creases and a nail keep the hand readable at a small size.
    picture.StrokeSegment({138.0f, 136.0f}, {138.0f, 158.0f}, 3.0f, MenuArt::kMutedInk);
    picture.StrokeSegment({168.0f, 144.0f}, {168.0f, 164.0f}, 3.0f, MenuArt::kMutedInk);
    picture.FillRoundedRect({108.0f, 26.0f}, {128.0f, 50.0f}, 8.0f, MenuArt::kStone);
}

// The built-in look in the queue over the board, shared by every pointer.
std::shared_ptr<engine::Material> OverTheBoard(const std::shared_ptr<engine::Material>& builtin,
                                               std::weak_ptr<engine::Material>& cached) {
    if (auto material = cached.lock()) return material;
    auto material = builtin->Clone();
    material->SetRenderQueue(BoardMaterials::kOverTheBoardQueue);
    cached = material;
    return material;
}

void ConfigureSparkles(engine::ParticleSystem& system) {
    system.main.loop = false;
    system.main.playOnAwake = false;
    system.main.duration = kTapLength;
    system.main.startLifetimeMin = 0.35f;
    system.main.startLifetimeMax = 0.6f;
    system.main.startSpeedMin = 0.6f;
    system.main.startSpeedMax = 1.3f;
    system.main.startSizeMin = 0.05f;
    system.main.startSizeMax = 0.11f;
    system.main.startColor = {1.0f, 0.93f, 0.62f, 1.0f};
    system.main.maxParticles = 64;
    system.emission.rateOverTime = 0.0f;
    system.emission.bursts = {{kFirstTouch, 14}, {kSecondTouch, 14}};
    system.shape.shape = engine::ParticleShape::Sphere;
    system.shape.radius = 0.08f;
    system.overLifetime.alpha = engine::Curve::Linear(0.0f, 1.0f, 1.0f, 0.0f);
    system.overLifetime.size = engine::Curve::Linear(0.0f, 1.0f, 1.0f, 0.4f);
    system.SetCastShadows(false);
    static std::weak_ptr<engine::Material> sparkles;
    system.SetSharedMaterial(OverTheBoard(engine::BuiltinMaterials::Particle(), sparkles));
    system.SetSortingOrder(kSortingOrder + 1);
}

// In the root's frame (x towards the camera, y the screen's up, z its right): the finger comes
// down twice onto the piece, fading in before and out after.
std::shared_ptr<engine::AnimationClip> TapClip() {
    auto clip = std::make_shared<engine::AnimationClip>("Tap");
    const glm::vec3 up(0.0f, kLift, 0.0f);
    const glm::vec3 down(0.0f);
    clip->AddPositionKeys(kHandName, {{0.0f, up},
                                      {0.25f, up},
                                      {kFirstTouch, down},
                                      {0.65f, up},
                                      {kSecondTouch - 0.2f, up},
                                      {kSecondTouch, down},
                                      {1.3f, up}});
    const glm::vec3 pressed(0.92f, 0.88f, 1.0f);
    clip->AddScaleKeys(kHandName, {{kFirstTouch - 0.05f, glm::vec3(1.0f)},
                                   {kFirstTouch, pressed},
                                   {kFirstTouch + 0.1f, glm::vec3(1.0f)},
                                   {kSecondTouch - 0.05f, glm::vec3(1.0f)},
                                   {kSecondTouch, pressed},
                                   {kSecondTouch + 0.1f, glm::vec3(1.0f)}});
    const glm::vec4 clear(1.0f, 1.0f, 1.0f, 0.0f);
    const glm::vec4 shown(1.0f);
    clip->AddColorKeys(kHandName, {{0.0f, clear}, {0.2f, shown}, {1.4f, shown}, {kTapLength, clear}});
    return clip;
}

} // namespace

std::shared_ptr<engine::Sprite> HandSprite() {
    static std::weak_ptr<engine::Sprite> cached;
    if (auto sprite = cached.lock()) return sprite;
    Picture picture(static_cast<int>(kCanvas), static_cast<int>(kCanvas));
    Hand(picture, 7.0f);
    Hand(picture, 0.0f);
    const glm::vec2 pivot(kFingertip.x / kCanvas, 1.0f - kFingertip.y / kCanvas);
    auto sprite = engine::Sprite::Create(picture.ToTexture(), kCanvas / kHandSize, pivot, "tutorial_hand");
    cached = sprite;
    return sprite;
}

Parts Build(engine::Transform* parent) {
    Parts parts;
    parts.root = engine::GameObject::Create("TutorialPointer", parent);
    parts.sparkles = parts.root->AddComponent<engine::ParticleSystem>();
    ConfigureSparkles(*parts.sparkles);

    engine::GameObject* hand = engine::GameObject::Create(kHandName, &parts.root->transform);
    // Facing the camera from the root's frame, leaning in from the lower right.
    hand->transform.SetLocalEulerAngles({0.0f, -90.0f, kLeanDegrees});
    parts.hand = hand->AddComponent<engine::SpriteRenderer>();
    parts.hand->SetSprite(HandSprite());
    static std::weak_ptr<engine::Material> hands;
    parts.hand->SetSharedMaterial(OverTheBoard(engine::BuiltinMaterials::Sprite(), hands));
    parts.hand->SetColor({1.0f, 1.0f, 1.0f, 0.0f});
    parts.hand->SetCastShadows(false);
    parts.hand->SetSortingOrder(kSortingOrder);

    parts.tap = parts.root->AddComponent<engine::Animation>();
    parts.tap->AddClip(TapClip());
    return parts;
}

void Place(engine::Transform& pointer, glm::vec3 target, const engine::Camera* camera) {
    // Turning a frame by a quarter about its y takes its x to where its -z was: so the
    // camera's own frame turned this way has its x pointing back at the camera.
    if (camera)
        pointer.SetRotation(camera->transform->Rotation() *
                            engine::Transform::FromEuler({0.0f, 90.0f, 0.0f}));
    pointer.SetPosition(target);
    pointer.SetPosition(target + pointer.Right());
}

} // namespace rivulet::game::TutorialPointer
