/*
 * Furnishes the slots of the menu row with sprites, a collider, a button component and the panel
 * or label that belongs to it. Each of the three slot builders starts from BuildRoundButton, which
 * lays down the face and its hidden pressed look, and then adds its own parts. They are tied by
 * build order: the cloud-saves builder leaves its panel on CloudSavesButton, and the settings
 * builder searches the world for that button to pass the panel on.
 */
#include "game/scenes/MenuButtonTemplates.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/input/BoxCollider.h"
#include "engine/render/Animation.h"
#include "engine/render/AnimationClip.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TextMesh.h"
#include "game/progress/CloudSavesButton.h"
#include "game/progress/CloudSavesPanel.h"
#include "game/scenes/CloudSavesOverlay.h"
#include "game/scenes/SettingsOverlay.h"
#include "game/services/LocalizedTextMesh.h"
#include "game/services/rating/RateButton.h"
#include "game/services/rating/RateGameTitle.h"
#include "game/settings/SettingsButton.h"
#include "game/settings/SettingsPanel.h"
#include "game/widgets/MenuArt.h"
#include "game/widgets/SpriteLibrary.h"

#include <array>
#include <numeric>

namespace rivulet::game::MenuButtonTemplates {
namespace {

// The row's buttons draw over the landscape like the carousel's controls.
constexpr int kButtonOrder = 6;
constexpr glm::vec3 kColliderSize{1.1f, 1.1f, 0.2f};

engine::SpriteRenderer* AddSprite(engine::GameObject& object, const std::string& name, int order) {
    auto* renderer = object.AddComponent<engine::SpriteRenderer>();
    renderer->SetSprite(SpriteLibrary::Get(name));
    renderer->SetSortingOrder(order);
    renderer->SetCastShadows(false);
    return renderer;
}

// A slow swell that catches the eye without pulling it from the levels.
std::shared_ptr<engine::AnimationClip> TitleSwell() {
    // The last key repeats the first scale, so the loop closes without a jump: 1 at 0, 1.07 at
    // 0.8, back to 1 at 1.6.
    auto clip = std::make_shared<engine::AnimationClip>("Rate title", engine::WrapMode::Loop);
    clip->AddScaleKeys("", {{0.0f, glm::vec3(1.0f)}, {0.8f, glm::vec3(1.07f)}, {1.6f, glm::vec3(1.0f)}});
    return clip;
}

void BuildRateTitle(engine::GameObject& slot) {
    engine::GameObject* object = engine::GameObject::Create("Rate title", &slot.transform);
    // Right-aligned under the button, so that it reads inwards from the window's edge.
    object->transform.SetLocalPosition({0.6f, -0.72f, -0.02f});
    auto* text = object->AddComponent<engine::TextMesh>();
    text->SetCharacterSize(0.34f);
    text->SetAnchor(engine::TextAnchor::UpperRight);
    text->SetColor(MenuArt::kInk);
    text->SetSortingOrder(kButtonOrder);
    text->SetCastShadows(false);
    object->AddComponent<LocalizedTextMesh>()->localizedKey = "RateGameTitle";
    auto* animation = object->AddComponent<engine::Animation>();
    animation->AddClip(TitleSwell());
    auto* title = object->AddComponent<RateGameTitle>();
    // Both ends count: 63 - 1 + 1 makes 63 entries, filled below with 1 to 63, so chapter 0 is not
    // in the list.
    title->chapters.resize(kRateTitleLastChapter - kRateTitleFirstChapter + 1);
    std::iota(title->chapters.begin(), title->chapters.end(), kRateTitleFirstChapter);
    title->animation = animation;
}

} // namespace

void BuildRoundButton(engine::GameObject& slot, const std::string& sprite) {
    AddSprite(slot, sprite, kButtonOrder);
    // Made before any other child, which keeps it child 0 of a fresh slot; BuildRateButton adds
    // its title, another child of the slot, only after this. Just the renderer is switched off,
    // the object itself stays active.
    engine::GameObject* pressed = engine::GameObject::Create("Pressed", &slot.transform);
    pressed->transform.SetLocalPosition({0.0f, 0.0f, -0.01f});
    AddSprite(*pressed, sprite + "_pressed", kButtonOrder + 1)->SetEnabled(false);
    slot.AddComponent<engine::BoxCollider>()->size = kColliderSize;
}

void BuildRateButton(engine::GameObject& slot) {
    // The title decides when it wakes, so it wakes with its fields set.
    engine::World& world = slot.GetWorld();
    world.BeginConstruction();
    BuildRoundButton(slot, "rate");
    slot.AddComponent<RateButton>();
    // BuildRateTitle adds RateGameTitle first and fills in its chapters and animation afterwards,
    // so the whole call has to stay inside the construction bracket.
    BuildRateTitle(slot);
    world.EndConstruction();
}

void BuildCloudSavesButton(engine::GameObject& slot) {
    BuildRoundButton(slot, "cloud_local");
    auto* button = slot.AddComponent<CloudSavesButton>();
    // In CloudSavesButton::Face order.
    const std::array<std::string, 3> faces{"cloud_synced", "cloud_local", "cloud_attention"};
    for (size_t i = 0; i < faces.size(); ++i) {
        // Faces lie in pairs, normal then pressed: "cloud_attention" is i = 2 and takes places 4
        // and 5.
        button->sprites[2 * i] = SpriteLibrary::Get(faces[i]);
        button->sprites[2 * i + 1] = SpriteLibrary::Get(faces[i] + "_pressed");
    }
    button->panel = CloudSavesOverlay::Build();
}

void BuildSettingsButton(engine::GameObject& slot) {
    BuildRoundButton(slot, "settings");
    auto* button = slot.AddComponent<SettingsButton>();
    // Only a cloud-saves button that already exists can be found. Without one the settings panel
    // is built with a null cloud panel.
    const CloudSavesButton* cloud = slot.GetWorld().FindObjectOfType<CloudSavesButton>(true);
    button->panel = SettingsOverlay::Build(cloud ? cloud->panel.get() : nullptr);
}

} // namespace rivulet::game::MenuButtonTemplates
