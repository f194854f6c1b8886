#include "game/scenes/MenuScene.h"

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Primitives.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiButton.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiText.h"
#include "game/flow/LevelLoader.h"
#include "game/progress/PlayGamesScript.h"
#include "game/progress/ProgressRules.h"
#include "game/progress/SaveManager.h"
#include "game/scenery/BackgroundGradient.h"
#include "game/scenes/StartupScene.h"

#include <array>
#include <string>
#include <vector>

namespace rivulet::game::MenuScene {
namespace {

// ---- palette ----
constexpr glm::vec4 kMeadow{0.62f, 0.80f, 0.52f, 1.0f};
constexpr glm::vec4 kSand{0.94f, 0.86f, 0.72f, 1.0f};
constexpr glm::vec4 kWater{0.42f, 0.70f, 0.92f, 1.0f};
constexpr glm::vec4 kBark{0.55f, 0.40f, 0.30f, 1.0f};
constexpr glm::vec4 kLeaves{0.40f, 0.66f, 0.45f, 1.0f};
constexpr glm::vec4 kInk{0.22f, 0.27f, 0.38f, 1.0f};
constexpr glm::vec4 kPlate{1.0f, 1.0f, 1.0f, 0.82f};
constexpr glm::vec4 kPassedPlate{0.86f, 0.95f, 0.88f, 0.92f};
const std::vector<GradientPalette> kSkies{
    {{0.55f, 0.75f, 0.95f, 1.0f}, {0.84f, 0.91f, 0.98f, 1.0f}, {0.97f, 0.84f, 0.70f, 1.0f}},
    {{0.62f, 0.70f, 0.93f, 1.0f}, {0.90f, 0.86f, 0.96f, 1.0f}, {0.98f, 0.82f, 0.78f, 1.0f}},
    {{0.50f, 0.80f, 0.88f, 1.0f}, {0.82f, 0.95f, 0.93f, 1.0f}, {0.95f, 0.93f, 0.76f, 1.0f}},
};

// ---- layout, canvas units ----
constexpr glm::vec2 kButtonSize{150.0f, 104.0f};
constexpr float kButtonGap = 18.0f;
constexpr float kRowGap = 26.0f;
constexpr float kChapterTitleHeight = 44.0f;
constexpr float kListBottom = 40.0f;
// The sky sits behind everything the camera can see.
constexpr float kSkyDistance = 100.0f;
// Tall enough for the menu's view on the narrowest screen, so the whole gradient shows.
constexpr glm::vec2 kSkySize{36.0f, 18.0f};

std::string StateLine(LevelStateEnum state) {
    switch (state) {
    case LevelStateEnum::Open:
        return "Play";
    case LevelStateEnum::Passed:
        return "Passed";
    case LevelStateEnum::OneStar:
        return "1 star";
    case LevelStateEnum::TwoStars:
        return "2 stars";
    case LevelStateEnum::ThreeStars:
        return "3 stars";
    case LevelStateEnum::Locked:
        break;
    }
    return "";
}

engine::UiText* AddText(const std::string& name, engine::GameObject* parent, glm::vec2 anchor, glm::vec2 size,
                        glm::vec2 offset, float fontSize) {
    engine::GameObject* object = engine::GameObject::Create(name, &parent->transform);
    object->AddComponent<engine::RectTransform>()->Anchor(anchor, size, offset);
    auto* text = object->AddComponent<engine::UiText>();
    text->fontSize = fontSize;
    text->color = kInk;
    text->alignment = engine::TextAlignment::Center;
    text->verticalAlignment = engine::VerticalAlignment::Middle;
    return text;
}

// The overlay list of startable levels. Rebuilt whenever the progress may have changed
// under it (the cloud copy adopted while the menu is open).
class LevelList : public engine::Behaviour {
public:
    void Rebuild() {
        for (engine::Transform* child : std::vector<engine::Transform*>(transform->Children()))
            engine::DestroyImmediate(child->gameObject);
        const LevelLoader* loader = LevelLoader::Instance();
        if (!loader) return;
        float rowTop = 0.0f;
        for (int chapter = loader->TotalChaptersCount() - 1; chapter >= 0; --chapter)
            rowTop = AddChapter(
                chapter, loader->chaptersAsset.Chapters[static_cast<size_t>(chapter)].levelsCount, rowTop);
    }

protected:
    void Start() override {
        if (PlayGamesScript* cloud = PlayGamesScript::Instance())
            cloud->DataSavedLocalEvent.Subscribe(this, &LevelList::Rebuild);
        Rebuild();
    }
    void OnDestroy() override {
        if (PlayGamesScript* cloud = PlayGamesScript::Instance())
            cloud->DataSavedLocalEvent.Unsubscribe(this, &LevelList::Rebuild);
    }

private:
    // Adds the chapter's startable levels in a row above `bottom`; returns the row's top.
    float AddChapter(int chapter, int levelsCount, float bottom) {
        const SaveManager* progress = SaveManager::Instance();
        const std::optional<ChaptersList> none;
        const std::optional<ChaptersList>& chapters = progress ? progress->ChaptersData() : none;
        std::vector<std::pair<int, LevelStateEnum>> startable;
        for (int level = 0; level < levelsCount; ++level) {
            const LevelStateEnum state = ProgressRules::GetLevelState(chapters, chapter, level);
            if (state != LevelStateEnum::Locked) startable.emplace_back(level, state);
        }
        if (startable.empty()) return bottom;

        const float rowWidth =
            static_cast<float>(startable.size()) * (kButtonSize.x + kButtonGap) - kButtonGap;
        for (size_t i = 0; i < startable.size(); ++i) {
            const float x = -rowWidth * 0.5f + kButtonSize.x * 0.5f +
                            static_cast<float>(i) * (kButtonSize.x + kButtonGap);
            AddButton(chapter, startable[i].first, startable[i].second, {x, bottom + kButtonSize.y * 0.5f});
        }
        const float titleCentre = bottom + kButtonSize.y + kChapterTitleHeight * 0.5f;
        AddText("Chapter " + std::to_string(chapter + 1), gameObject, {0.5f, 0.0f},
                {600.0f, kChapterTitleHeight}, {0.0f, titleCentre}, 30.0f);
        return bottom + kButtonSize.y + kChapterTitleHeight + kRowGap;
    }

    void AddButton(int chapter, int level, LevelStateEnum state, glm::vec2 centre) {
        const std::string name = "Level " + std::to_string(chapter) + "_" + std::to_string(level);
        engine::GameObject* object = engine::GameObject::Create(name, &transform->gameObject->transform);
        object->AddComponent<engine::RectTransform>()->Anchor({0.5f, 0.0f}, kButtonSize, centre);
        object->AddComponent<engine::UiImage>()->color =
            state == LevelStateEnum::Open ? kPlate : kPassedPlate;
        auto* button = object->AddComponent<engine::UiButton>();
        AddText("Number", object, {0.5f, 0.5f}, {kButtonSize.x, 56.0f}, {0.0f, 14.0f}, 44.0f)->text =
            std::to_string(level + 1);
        AddText("State", object, {0.5f, 0.5f}, {kButtonSize.x, 30.0f}, {0.0f, -30.0f}, 22.0f)->text =
            StateLine(state);
        const engine::Ref<engine::GameObject> pressed = object;
        button->onClick.Subscribe([pressed, chapter, level] {
            LevelLoader* loader = LevelLoader::Instance();
            if (loader && pressed) loader->StartLevel(&pressed->transform, chapter, level);
        });
    }
};

engine::GameObject* AddMesh(const std::string& name, std::shared_ptr<engine::Mesh> mesh,
                            std::shared_ptr<engine::Material> material, glm::vec3 position,
                            engine::Transform* parent = nullptr) {
    engine::GameObject* object = engine::GameObject::Create(name, parent);
    object->transform.SetLocalPosition(position);
    object->AddComponent<engine::MeshFilter>()->SetSharedMesh(std::move(mesh));
    object->AddComponent<engine::MeshRenderer>()->SetSharedMaterial(std::move(material));
    return object;
}

void AddLight() {
    engine::GameObject* sun = engine::GameObject::Create("Sun");
    sun->transform.SetEulerAngles({50.0f, 35.0f, 0.0f});
    sun->AddComponent<engine::Light>();
}

void AddSky() {
    auto mesh = engine::Primitives::Quad(kSkySize);
    // The gradient runs bottom to top along v; the quad's v runs top to bottom.
    std::vector<glm::vec2> uvs = mesh->UVs();
    for (glm::vec2& uv : uvs)
        uv.y = 1.0f - uv.y;
    mesh->SetUVs(std::move(uvs));
    auto material = std::make_shared<engine::Material>(engine::ShaderKind::Gradient, "Menu sky");
    const glm::quat view = engine::Transform::FromEuler({StartupScene::kCameraPitch, 0.0f, 0.0f});
    const glm::vec3 position = StartupScene::kStartCameraPos + view * glm::vec3(0.0f, 0.0f, kSkyDistance);
    engine::GameObject* sky = AddMesh("Sky", mesh, material, position);
    sky->transform.SetRotation(view);
    auto* renderer = sky->GetComponent<engine::MeshRenderer>();
    renderer->SetCastShadows(false);
    renderer->SetReceiveShadows(false);
    sky->AddComponent<BackgroundGradient>()->colors = kSkies;
}

void AddTree(engine::Transform& island, glm::vec3 at, float height,
             const std::shared_ptr<engine::Material>& lit) {
    engine::GameObject* tree = engine::GameObject::Create("Tree", &island);
    tree->transform.SetLocalPosition(at);
    AddMesh("Trunk", engine::Primitives::Prism(6, 0.12f, 0.45f * height, kBark), lit, {0.0f, 0.0f, 0.0f},
            &tree->transform);
    AddMesh("Crown", engine::Primitives::Prism(7, 0.5f * height, 0.8f * height, kLeaves), lit,
            {0.0f, 0.4f * height, 0.0f}, &tree->transform);
    AddMesh("Top", engine::Primitives::Prism(7, 0.3f * height, 0.4f * height, kLeaves), lit,
            {0.0f, 1.2f * height, 0.0f}, &tree->transform);
}

// A meadow island with a stream across it: what the level buttons stand on until the
// chapter landscapes arrive.
void AddIsland() {
    auto lit = std::make_shared<engine::Material>(engine::ShaderKind::Lit, "Menu land");
    engine::GameObject* island = engine::GameObject::Create("Island");
    island->transform.SetPosition({0.25f, 0.0f, 0.9f});
    AddMesh("Shore", engine::Primitives::Prism(18, 4.9f, 0.5f, kSand), lit, {0.0f, -0.7f, 0.0f},
            &island->transform);
    AddMesh("Meadow", engine::Primitives::Prism(18, 4.4f, 0.55f, kMeadow), lit, {0.0f, -0.45f, 0.0f},
            &island->transform);
    auto water = std::make_shared<engine::Material>(engine::ShaderKind::Lit, "Menu stream");
    water->SetBlend(engine::BlendMode::Transparent);
    water->SetColor(glm::vec4(1.0f, 1.0f, 1.0f, 0.85f));
    engine::GameObject* stream = AddMesh("Stream", engine::Primitives::Box({0.8f, 0.06f, 9.0f}, kWater),
                                         water, {0.6f, 0.12f, 0.0f}, &island->transform);
    stream->transform.SetLocalEulerAngles({0.0f, 28.0f, 0.0f});
    stream->GetComponent<engine::MeshRenderer>()->SetCastShadows(false);
    const std::array<glm::vec4, 6> trees{{
        {-2.5f, 0.1f, 1.2f, 1.1f},
        {-1.7f, 0.1f, 2.4f, 0.8f},
        {-3.1f, 0.1f, -0.5f, 0.9f},
        {2.6f, 0.1f, 1.5f, 1.2f},
        {3.2f, 0.1f, 0.0f, 0.7f},
        {1.9f, 0.1f, 2.8f, 0.9f},
    }};
    for (const glm::vec4& tree : trees)
        AddTree(island->transform, glm::vec3(tree), tree.w, lit);
}

void AddOverlay() {
    engine::GameObject* canvas = engine::GameObject::Create("Menu canvas");
    canvas->AddComponent<engine::Canvas>();
    engine::UiText* title = AddText("Title", canvas, {0.5f, 1.0f}, {900.0f, 110.0f}, {0.0f, -80.0f}, 80.0f);
    title->text = "Rivulet";
    engine::GameObject* list = engine::GameObject::Create("Levels", &canvas->transform);
    list->AddComponent<engine::RectTransform>()->Anchor({0.5f, 0.0f}, {1200.0f, 10.0f}, {0.0f, kListBottom});
    list->AddComponent<LevelList>();
}

void Build(engine::Scene&) {
    AddLight();
    AddSky();
    AddIsland();
    AddOverlay();
}

} // namespace

void Register(engine::SceneManager& scenes) {
    scenes.Register(kName, Build);
}

} // namespace rivulet::game::MenuScene
