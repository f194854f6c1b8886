/*
 * Builds a fixed scene from layout constants and works out, from the same constants, the points
 * where a picture check can look. Register hands Build to the scene manager, and Build then
 * creates the objects group by group. GetProbes reads no live object, so it can be called whether
 * or not the scene is loaded. An object moved through its constant takes its probe along, while a
 * position changed only inside an Add function leaves the probes behind.
 */
#include "engine/app/TestScene.h"

#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/render/Camera.h"
#include "engine/render/Font.h"
#include "engine/render/Light.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Primitives.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TextMesh.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiText.h"

#include <cmath>
#include <glm/gtc/quaternion.hpp>

namespace rivulet::engine::TestScene {
namespace {

// Layout, world units. The camera looks from the front (-z) and above.
constexpr glm::vec3 CameraPosition{0.0f, 6.5f, -8.5f};
constexpr glm::vec3 CameraTarget{0.0f, 0.4f, 0.6f};
// Used both for the Sun's rotation and by LightDirection, so the shadow probe follows the light
// when this changes. The light must keep pointing downwards, because ShadowOnGround divides by the
// downward part of its direction.
constexpr glm::vec3 LightEuler{50.0f, 60.0f, 0.0f};
// The height is half of BlockSize.y, which stands the block on the ground at y = 0. Change both
// together, or the block floats or sinks.
constexpr glm::vec3 BlockCenter{-1.6f, 0.7f, 0.4f};
constexpr glm::vec3 BlockSize{1.4f, 1.4f, 1.4f};
constexpr glm::vec3 PrismBase{1.7f, 0.0f, 1.3f};
// Slightly above the ground's top at y = 0, so the two surfaces do not lie in one plane and fight
// over the same depth.
constexpr glm::vec3 WaterCenter{1.5f, 0.12f, -1.9f};
constexpr glm::vec3 TextPosition{0.0f, 2.9f, 2.6f};
// Canvas units on the 1280 x 720 reference screen, from the top-left corner.
constexpr glm::vec2 CaptionCorner{12.0f, 12.0f};
// With a padding of 12 on each side the text gets 226 x 28 units, just the height of its font size
// of 28.
constexpr glm::vec2 CaptionSize{250.0f, 52.0f};
constexpr float CaptionPadding = 12.0f;

// Warm pastels.
constexpr glm::vec4 Sky{0.80f, 0.89f, 0.96f, 1.0f};
constexpr glm::vec4 Sand{0.94f, 0.86f, 0.72f, 1.0f};
constexpr glm::vec4 Coral{0.96f, 0.56f, 0.46f, 1.0f};
constexpr glm::vec4 Mint{0.56f, 0.82f, 0.70f, 1.0f};
constexpr glm::vec4 Water{0.42f, 0.70f, 0.92f, 1.0f};
constexpr glm::vec4 Ink{0.22f, 0.27f, 0.38f, 1.0f};

// An unrotated light shines along +z, so turning that axis by the Sun's angles gives the direction
// in which the light travels.
glm::vec3 LightDirection() {
    return Transform::FromEuler(LightEuler) * glm::vec3(0, 0, 1);
}

// The returned pointer lets the caller adjust the object further, as the ground and the water do
// to stop casting shadows. Mesh and material are shared pointers, so several objects can use the
// same one.
GameObject* AddMesh(const char* name, std::shared_ptr<Mesh> mesh, std::shared_ptr<Material> material,
                    glm::vec3 position) {
    GameObject* object = GameObject::Create(name);
    object->transform.SetPosition(position);
    object->AddComponent<MeshFilter>()->SetSharedMesh(std::move(mesh));
    object->AddComponent<MeshRenderer>()->SetSharedMaterial(std::move(material));
    return object;
}

void AddCameraAndLight() {
    GameObject* camera = GameObject::Create("Main Camera");
    camera->transform.SetPosition(CameraPosition);
    // The look direction must have length 1 and must not be parallel to the up vector, or the
    // rotation is undefined. A target straight below the camera would break it.
    camera->transform.SetRotation(
        glm::quatLookAtLH(glm::normalize(CameraTarget - CameraPosition), glm::vec3(0, 1, 0)));
    auto* view = camera->AddComponent<Camera>();
    view->SetFieldOfView(38.0f);
    view->SetClipPlanes(0.3f, 60.0f);
    view->SetBackgroundColor(Sky);

    GameObject* sun = GameObject::Create("Sun");
    sun->transform.SetEulerAngles(LightEuler);
    sun->AddComponent<Light>();
}

void AddSolids() {
    // Ground, block and prism share this one material, so a change to it shows on all three. Their
    // colours differ through the colour given to each mesh.
    auto lit = std::make_shared<Material>(ShaderKind::Lit, "Test-Lit");
    // The box is 0.2 thick and centred at -0.1, which puts its top at exactly y = 0, the plane
    // ShadowOnGround projects onto.
    auto ground = AddMesh("Ground", Primitives::Box({40.0f, 0.2f, 40.0f}, Sand), lit, {0.0f, -0.1f, 0.0f});
    ground->GetComponent<MeshRenderer>()->SetCastShadows(false);
    AddMesh("Block", Primitives::Box(BlockSize, Coral), lit, BlockCenter);
    AddMesh("Prism", Primitives::Prism(6, 0.75f, 1.1f, Mint), lit, PrismBase);
}

void AddWater() {
    // Alpha rises across the sheet: the far edge nearly clear, the near edge deep.
    auto mesh = Primitives::Grid({3.2f, 1.6f}, 8, Water);
    std::vector<glm::vec4> colors = mesh->Colors();
    // Colours and UVs are matched by index, one of each per vertex. Alpha is 0.25 at u = 0, 0.55
    // at u = 0.5 and 0.85 at u = 1. The loop works on a copy, so the mesh changes only when
    // SetColors hands it back.
    for (size_t i = 0; i < colors.size(); ++i)
        colors[i].w = 0.25f + 0.6f * mesh->UVs()[i].x;
    mesh->SetColors(std::move(colors));
    auto material = std::make_shared<Material>(ShaderKind::Lit, "Test-Water");
    material->SetBlend(BlendMode::Transparent);
    GameObject* water = AddMesh("Water", mesh, material, WaterCenter);
    water->GetComponent<MeshRenderer>()->SetCastShadows(false);
}

// Draws a filled disc with a soft rim as 64 x 64 RGBA pixels. The colour is the same everywhere,
// even where alpha is 0, so filtering at the rim blends in no foreign colour.
std::shared_ptr<Texture> MakeSunTexture() {
    constexpr int Size = 64;
    std::vector<uint8_t> pixels(Size * Size * 4);
    for (int y = 0; y < Size; ++y) {
        for (int x = 0; x < Size; ++x) {
            // The half added to x samples the pixel's centre and keeps the disc symmetric: column
            // 0 gives -0.492 and column 63 gives +0.492. Both lie beyond 0.48, so the texture's
            // border stays clear.
            const float dx = (x + 0.5f) / Size - 0.5f;
            const float dy = (y + 0.5f) / Size - 0.5f;
            const float r = std::sqrt(dx * dx + dy * dy);
            const size_t at = static_cast<size_t>((y * Size + x) * 4);
            pixels[at + 0] = 255;
            pixels[at + 1] = 214;
            pixels[at + 2] = 110;
            // Distances are in texture widths. Alpha is full inside 0.42 and falls to 0 at 0.48;
            // at 0.45 it is 0.03 / 0.06 * 255, cut to 127.
            pixels[at + 3] = r < 0.42f   ? 255
                             : r < 0.48f ? static_cast<uint8_t>((0.48f - r) / 0.06f * 255.0f)
                                         : 0;
        }
    }
    return std::make_shared<Texture>(Size, Size, std::move(pixels));
}

void AddSpriteAndText() {
    GameObject* sprite = GameObject::Create("Sun sprite");
    sprite->transform.SetPosition({3.9f, 3.3f, 3.0f});
    sprite->transform.SetEulerAngles({30.0f, 0.0f, 0.0f});
    sprite->AddComponent<SpriteRenderer>()->SetSprite(Sprite::Create(MakeSunTexture(), 48.0f));

    GameObject* title = GameObject::Create("Title");
    title->transform.SetPosition(TextPosition);
    title->transform.SetEulerAngles({28.0f, 0.0f, 0.0f});
    auto* text = title->AddComponent<TextMesh>();
    text->SetText(Title);
    text->SetCharacterSize(1.1f);
    text->SetColor(Ink);
}

void AddParticles() {
    GameObject* spray = GameObject::Create("Spray");
    spray->transform.SetPosition({3.3f, 0.3f, -1.2f});
    spray->transform.SetEulerAngles({-90.0f, 0.0f, 0.0f}); // +z, the emission axis, points up
    auto* particles = spray->AddComponent<ParticleSystem>();
    particles->main.startLifetimeMin = 1.2f;
    particles->main.startLifetimeMax = 1.8f;
    particles->main.startSpeedMin = 1.2f;
    particles->main.startSpeedMax = 2.0f;
    particles->main.startSizeMin = 0.18f;
    particles->main.startSizeMax = 0.32f;
    particles->main.gravityModifier = 0.15f;
    particles->main.startColor = {0.85f, 0.94f, 1.0f, 0.9f};
    particles->shape.radius = 0.15f;
    particles->shape.angle = 18.0f;
    particles->emission.rateOverTime = 40.0f;
    // Alpha runs from 1 at birth to 0 at the end of life, so particles fade out instead of
    // vanishing at once.
    particles->overLifetime.alpha = Curve::Linear(0.0f, 1.0f, 1.0f, 0.0f);
    // A few seconds of spray, then a still scene: the window then shows what an idle
    // screen costs.
    particles->main.loop = false;
    particles->main.duration = 4.0f;
    // A still picture of a fountain needs one already in full flow.
    particles->Play();
    // 120 steps of 1/60 s make 2 s, longer than the longest lifetime of 1.8 s, so the first
    // particles have already died and the number alive has levelled off. At 40 a second and 1.2 to
    // 1.8 s of life, that is between 48 and 72. It also uses up half of the 4 s duration.
    for (int i = 0; i < 120; ++i)
        particles->Simulate(1.0f / 60.0f);
}

void AddOverlayCaption() {
    GameObject* root = GameObject::Create("Overlay");
    root->AddComponent<Canvas>();
    GameObject* panel = GameObject::Create("Caption", &root->transform);
    // Anchored to the top-left corner, where canvas y grows upwards. CaptionCorner counts
    // downwards, so its y changes sign here to move the panel into the screen.
    panel->AddComponent<RectTransform>()->Anchor({0.0f, 1.0f}, CaptionSize,
                                                 {CaptionCorner.x, -CaptionCorner.y});
    panel->AddComponent<UiImage>()->color = {1.0f, 1.0f, 1.0f, 0.55f};
    GameObject* label = GameObject::Create("Text", &panel->transform);
    label->AddComponent<RectTransform>()->Stretch(CaptionPadding);
    auto* text = label->AddComponent<UiText>();
    text->text = OverlayCaption;
    text->fontSize = 28.0f;
    text->color = Ink;
    text->verticalAlignment = VerticalAlignment::Middle;
}

void Build(Scene&) {
    AddCameraAndLight();
    AddSolids();
    AddWater();
    AddSpriteAndText();
    AddParticles();
    AddOverlayCaption();
}

// Where a ray from `point` towards the light leaves the ground plane's opposite side:
// the ground point whose shadow ray passes through `point`.
glm::vec3 ShadowOnGround(glm::vec3 point) {
    const glm::vec3 direction = LightDirection();
    // Goes along the light until the height is used up. The block's probe point has height 0.7 +
    // 0.3 = 1.0; with a direction whose y is -0.5 the factor would be 2, and 1.0 + 2 * -0.5 = 0
    // lands on the ground.
    return point + direction * (point.y / -direction.y);
}

} // namespace

void Register(SceneManager& scenes) {
    scenes.Register(Name, Build);
}

Probes GetProbes() {
    Probes probes;
    // Half the block's height above its centre: 0.7 + 0.7 puts this point at y = 1.4.
    probes.litFace = BlockCenter + glm::vec3(0.0f, BlockSize.y * 0.5f, 0.0f);
    // The light travels towards +x, so the +x side is turned away from it.
    probes.darkFace = BlockCenter + glm::vec3(BlockSize.x * 0.5f, 0.0f, -0.2f);
    // The offset stays within the block's half size of 0.7, so the point lies inside the block and
    // the light ray through it is blocked before it reaches the ground.
    probes.shadow = ShadowOnGround(BlockCenter + glm::vec3(0.2f, 0.3f, 0.0f));
    // Across the light from the shadow, the same distance from the block: fully lit.
    probes.besideShadow = probes.shadow + glm::vec3(0.0f, 0.0f, -2.4f);
    probes.textCenter = TextPosition;
    // Corner plus padding gives (24, 24), counted down from the top, unlike the panel's anchor
    // offset.
    probes.overlayCaption = CaptionCorner + glm::vec2(CaptionPadding);
    return probes;
}

} // namespace rivulet::engine::TestScene
