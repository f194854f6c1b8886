#include "game/scenes/MenuScene.h"

#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Transform.h"
#include "engine/render/Animation.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Primitives.h"
#include "game/flow/ChapterSelector.h"
#include "game/flow/LevelLoader.h"
#include "game/keyboard/MenuFocus.h"
#include "game/scenery/BackgroundGradient.h"
#include "game/scenery/SeasonalSun.h"
#include "game/scenery/SeasonsManager.h"
#include "game/scenes/ChapterMenu.h"
#include "game/scenes/ChapterMenuLandscape.h"
#include "game/scenes/MenuButtonTemplates.h"
#include "game/scenes/MenuFrame.h"
#include "game/scenes/SnowLook.h"
#include "game/scenes/SoundTemplates.h"
#include "game/scenes/StartupScene.h"
#include "game/tutorial/TutorialMenu.h"
#include "game/tutorial/TutorialPointer.h"

#include <vector>

namespace rivulet::game::MenuScene {
namespace {

// The sky sits behind everything the camera can see.
constexpr float kSkyDistance = 100.0f;
// Tall enough for the menu's view on the narrowest screen, so the whole gradient shows.
constexpr glm::vec2 kSkySize{36.0f, 18.0f};
constexpr glm::vec2 kSnowArea{26.0f, 18.0f};
constexpr float kSnowHeight = 6.0f;

void AddLight() {
    engine::GameObject* sun = engine::GameObject::Create("Sun");
    sun->transform.SetEulerAngles({50.0f, 35.0f, 0.0f});
    sun->AddComponent<engine::Light>();
    sun->AddComponent<SeasonalSun>();
}

// Snow over the islands in the snowy seasons, in front of the camera's stock view.
void AddSnow() {
    const ChapterMenu::View view = ChapterMenu::StockView();
    SnowLook::Build(view.focus, kSnowArea, kSnowHeight);
}

// Each chapter's sky is the one its island's look stands in.
std::vector<GradientPalette> SkiesOf(const ChaptersAsset& chapters) {
    std::vector<GradientPalette> skies;
    for (std::size_t chapter = 0; chapter < chapters.Chapters.size(); ++chapter)
        skies.push_back(ChapterMenuLandscape::LookOf(static_cast<int>(chapter)).sky);
    return skies;
}

BackgroundGradient* AddSky(const ChaptersAsset& chapters) {
    auto mesh = engine::Primitives::Quad(kSkySize);
    // The gradient runs bottom to top along v; the quad's v runs top to bottom.
    std::vector<glm::vec2> uvs = mesh->UVs();
    for (glm::vec2& uv : uvs)
        uv.y = 1.0f - uv.y;
    mesh->SetUVs(std::move(uvs));
    auto material = std::make_shared<engine::Material>(engine::ShaderKind::Gradient, "Menu sky");
    const glm::quat view = engine::Transform::FromEuler({StartupScene::kCameraPitch, 0.0f, 0.0f});
    engine::GameObject* sky = engine::GameObject::Create("Sky");
    sky->transform.SetPositionAndRotation(
        StartupScene::kStartCameraPos + view * glm::vec3(0.0f, 0.0f, kSkyDistance), view);
    sky->AddComponent<engine::MeshFilter>()->SetSharedMesh(std::move(mesh));
    auto* renderer = sky->AddComponent<engine::MeshRenderer>();
    renderer->SetSharedMaterial(std::move(material));
    renderer->SetCastShadows(false);
    renderer->SetReceiveShadows(false);
    auto* gradient = sky->AddComponent<BackgroundGradient>();
    gradient->colors = SkiesOf(chapters);
    return gradient;
}

constexpr float kMenuPointerScale = 1.8f;

void Build(engine::Scene&) {
    SeasonsManager::Instance();
    AddLight();
    AddSnow();
    const LevelLoader* loader = LevelLoader::Instance();
    const ChaptersAsset chapters = loader ? loader->chaptersAsset : ChaptersAsset{};
    BackgroundGradient* sky = AddSky(chapters);
    const ChapterMenu::Parts menu = ChapterMenu::Build(chapters);
    // What the start-up scene's camera keeps in view.
    MenuFrame::Build(menu);
    // The sky follows the carousel from its first selection on.
    menu.selector->ChapterSelectEvent.Subscribe(sky, &BackgroundGradient::OnChapterSelected);
    engine::GameObject::Create("Keyboard focus")->AddComponent<MenuFocus>()->selector = menu.selector;
    // After the guided chapter, the hand shows where the next one starts.
    const TutorialPointer::Parts pointer = TutorialPointer::Build();
    // The menu's camera takes in a whole island: the hand grows with it.
    pointer.root->transform.SetLocalScale(glm::vec3(kMenuPointerScale));
    pointer.root->AddComponent<TutorialMenu>()->animation = pointer.tap;
}

} // namespace

void Register(engine::SceneManager& scenes) {
    ChapterMenu::RegisterButton(ChapterMenu::ButtonSlot::Sound, SoundTemplates::BuildMusicButton);
    ChapterMenu::RegisterButton(ChapterMenu::ButtonSlot::Rate, MenuButtonTemplates::BuildRateButton);
    ChapterMenu::RegisterButton(ChapterMenu::ButtonSlot::CloudSaves,
                                MenuButtonTemplates::BuildCloudSavesButton);
    ChapterMenu::RegisterButton(ChapterMenu::ButtonSlot::Settings, MenuButtonTemplates::BuildSettingsButton);
    scenes.Register(kName, Build);
}

} // namespace rivulet::game::MenuScene
