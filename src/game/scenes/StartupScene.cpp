#include "game/scenes/StartupScene.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/ParticleSystem.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/UiText.h"
#include "game/camera/CameraMan.h"
#include "game/camera/PanAndZoom.h"
#include "game/camera/TouchInput.h"
#include "game/core/RecordNames.h"
#include "game/flow/LevelLoader.h"
#include "game/flow/LoadingScreen.h"
#include "game/flow/Romanizer.h"
#include "game/flow/SceneController.h"
#include "game/lookups/Lookups.h"
#include "game/power/FrameTimeReadout.h"
#include "game/power/PerformanceStats.h"
#include "game/power/PowerManager.h"
#include "game/power/ShaderVariantsLoader.h"
#include "game/power/TurnOnDepthBuffer.h"
#include "game/progress/PlayGamesScript.h"
#include "game/progress/SaveManager.h"
#include "game/rules/GameManager.h"
#include "game/scenery/CloudsLook.h"
#include "game/scenery/CloudsParticles.h"
#include "game/scenery/ConfettiController.h"
#include "game/scenery/SceneryRest.h"
#include "game/scenery/SeasonsManager.h"
#include "game/scenes/SoundTemplates.h"
#include "game/services/AdManager.h"
#include "game/services/CrashReportMetadata.h"
#include "game/services/FirebaseAnalyticsInit.h"
#include "game/services/FirebaseRemoteControlInit.h"
#include "game/services/LocalizationManager.h"
#include "game/services/NotificationManager.h"
#include "game/services/NotificationSender.h"
#include "game/services/RemoteConfig.h"
#include "game/services/UIScript.h"
#include "game/services/ads/HouseAds.h"
#include "game/services/config/ConfigStore.h"
#include "game/services/rating/ReleaseManager.h"

#include <array>
#include <optional>

namespace rivulet::game::StartupScene {
namespace {

// The clouds' sheet sits just past the near plane, in front of everything a scene holds.
constexpr float kCloudsDistance = 1.5f;
constexpr float kNearPlane = 0.3f;
constexpr float kFarPlane = 120.0f;
// Where the confetti bursts from, in the camera's frame: below the view, shooting up.
constexpr glm::vec3 kConfettiOrigin{0.0f, -4.5f, 6.0f};
constexpr std::array<glm::vec4, 4> kConfettiColors{{
    {0.96f, 0.56f, 0.46f, 1.0f}, // coral
    {0.56f, 0.82f, 0.70f, 1.0f}, // mint
    {0.99f, 0.84f, 0.42f, 1.0f}, // sun
    {0.52f, 0.72f, 0.95f, 1.0f}, // sky
}};

ChaptersAsset LoadChapters() {
    auto loaded = engine::Resources::LoadRecord<ChaptersAsset>(kChaptersRecordName);
    if (!loaded) {
        engine::Log::Error("The chapter list cannot be read: " + loaded.error().message);
        return {};
    }
    if (!loaded.value()) {
        engine::Log::Error(std::string("The chapter list \"") + kChaptersRecordName + "\" is missing");
        return {};
    }
    ChaptersAsset chapters = std::move(*loaded.value());
    const auto exists = [](int chapter, int level) {
        return engine::Resources::Find(LevelRecordName(chapter, level)).has_value();
    };
    for (const std::string& change : chapters.HoldToLevelRecords(exists))
        engine::Log::Error(std::string(kChaptersRecordName) + ".json: " + change);
    return chapters;
}

// The progress asks the loader for the current level and the chapter record; both are
// looked up when asked, so neither side holds a pointer to the other.
SaveManager::Links ProgressLinks() {
    SaveManager::Links links;
    links.levelNumber = [] {
        const LevelLoader* loader = LevelLoader::Instance();
        return loader ? loader->LevelNumber() : 0;
    };
    links.totalChaptersCount = [] {
        const LevelLoader* loader = LevelLoader::Instance();
        return loader ? loader->TotalChaptersCount() : 0;
    };
    links.levelsCount = [](int chapter) {
        const LevelLoader* loader = LevelLoader::Instance();
        if (!loader || chapter < 0 || chapter >= loader->TotalChaptersCount()) return 0;
        return static_cast<int>(loader->chaptersAsset.Chapters[static_cast<size_t>(chapter)].levelsCount);
    };
    links.isGenerationRoom = [] { return InDesignRoom(); };
    return links;
}

void ConfigureConfettiBurst(engine::ParticleSystem& system, glm::vec4 color) {
    system.main.loop = false;
    system.main.playOnAwake = false;
    system.main.duration = 4.0f;
    system.main.startLifetimeMin = 2.5f;
    system.main.startLifetimeMax = 3.5f;
    system.main.startSpeedMin = 6.0f;
    system.main.startSpeedMax = 10.0f;
    system.main.startSizeMin = 0.12f;
    system.main.startSizeMax = 0.22f;
    system.main.startColor = color;
    system.main.gravityModifier = 0.45f;
    system.emission.rateOverTime = 0.0f;
    system.emission.bursts = {{0.0f, 45}, {0.35f, 30}};
    system.shape.shape = engine::ParticleShape::Cone;
    system.shape.radius = 1.5f;
    system.shape.angle = 30.0f;
    system.overLifetime.alpha = engine::Curve::Linear(0.7f, 1.0f, 1.0f, 0.0f);
    system.SetCastShadows(false);
}

ConfettiController* BuildConfetti(engine::Transform& camera) {
    engine::GameObject* root = engine::GameObject::Create("Confetti", &camera);
    root->transform.SetLocalPosition(kConfettiOrigin);
    root->transform.SetLocalEulerAngles({-90.0f, 0.0f, 0.0f}); // the emission axis points up the view
    auto* system = root->AddComponent<engine::ParticleSystem>();
    ConfigureConfettiBurst(*system, kConfettiColors[0]);
    for (size_t i = 1; i < kConfettiColors.size(); ++i) {
        engine::GameObject* part =
            engine::GameObject::Create("Confetti " + std::to_string(i), &root->transform);
        auto* child = part->AddComponent<engine::ParticleSystem>();
        ConfigureConfettiBurst(*child, kConfettiColors[i]);
        child->SetSeed(0xc0ff37 + i);
    }
    auto* confetti = root->AddComponent<ConfettiController>();
    confetti->particleSystem = system;
    return confetti;
}

CloudsParticles* BuildClouds(engine::Transform& camera) {
    engine::GameObject* object = engine::GameObject::Create("Clouds", &camera);
    object->transform.SetLocalPosition({0.0f, 0.0f, kCloudsDistance});
    // The emitter pushes puffs along its +z: turned to the view's right, they drift across.
    object->transform.SetLocalEulerAngles({0.0f, 90.0f, 0.0f});
    auto* system = object->AddComponent<engine::ParticleSystem>();
    CloudsLook::Configure(*system);
    auto* clouds = object->AddComponent<CloudsParticles>();
    clouds->ps = system;
    return clouds;
}

CameraMan* BuildCamera() {
    engine::GameObject* object = engine::GameObject::Create("Main Camera");
    object->transform.SetPositionAndRotation(kStartCameraPos,
                                             engine::Transform::FromEuler({kCameraPitch, 0.0f, 0.0f}));
    auto* camera = object->AddComponent<engine::Camera>();
    camera->SetOrthographic(true);
    // Authored for the menu, which an ordinary start opens without a camera move.
    camera->SetOrthographicSize(CameraMan::kMenuSize);
    camera->SetClipPlanes(kNearPlane, kFarPlane);
    camera->SetBackgroundColor(kSkyColor);

    object->AddComponent<TurnOnDepthBuffer>();

    auto* cameraMan = object->AddComponent<CameraMan>();
    cameraMan->mainCamera = camera;
    cameraMan->startCameraPos = kStartCameraPos;
    cameraMan->cloudsParticles = BuildClouds(object->transform);

    auto* panAndZoom = object->AddComponent<PanAndZoom>();
    panAndZoom->camera = camera;
    panAndZoom->cameraMan = cameraMan;
    object->AddComponent<TouchInput>();

    BuildConfetti(object->transform);
    return cameraMan;
}

void BuildProgress() {
    engine::GameObject* object = engine::GameObject::Create("Progress");
    object->AddComponent<SaveManager>()->SetLinks(ProgressLinks());
    object->AddComponent<PlayGamesScript>();
}

std::optional<SceneController::StartChoice>& StartChoice() {
    static std::optional<SceneController::StartChoice> choice;
    return choice;
}

void BuildFlow(CameraMan* cameraMan) {
    engine::GameObject* object = engine::GameObject::Create("Flow");
    auto* loader = object->AddComponent<LevelLoader>();
    loader->chaptersAsset = LoadChapters();
    loader->SetCameraMan(cameraMan);

    auto* controller = object->AddComponent<SceneController>();
    controller->cameraMan = cameraMan;
    const LoadingScreen screen = LoadingScreen::Build();
    controller->FaderCanvasGroup = screen.fader;
    controller->progressText = screen.progressText;
    controller->loadingTitle = screen.loadingTitle;
    if (std::optional<SceneController::StartChoice>& choice = StartChoice()) {
        controller->ChooseStart(std::move(*choice));
        choice.reset();
    }
}

// The outside services that live for the whole run.
void BuildServices() {
    engine::GameObject* services = engine::GameObject::Create("Services");
    // The reminders follow every change of language, the first one included.
    auto* notifications = services->AddComponent<NotificationManager>();
    services->AddComponent<NotificationSender>()->manager = notifications;
    services->AddComponent<LocalizationManager>();
    // The store first: both configuration front ends read it from their first call.
    services->AddComponent<ConfigStore>();
    services->AddComponent<RemoteConfig>();
    services->AddComponent<FirebaseRemoteControlInit>();
    services->AddComponent<FirebaseAnalyticsInit>();
    services->AddComponent<ReleaseManager>();
    SoundTemplates::BuildSoundManager();
}

// The frame rate that follows the player's activity, the quality test of this device, and
// the shaders compiled before the scenes meet them.
void BuildPower() {
    engine::GameObject* object = engine::GameObject::Create("Power");
    object->AddComponent<PowerManager>();
    FrameTimeReadout::Build(*object->AddComponent<PerformanceStats>());
    auto* shaders =
        engine::GameObject::Create("Shaders", &object->transform)->AddComponent<ShaderVariantsLoader>();
    shaders->shaderVariantCollection = engine::ShaderVariantCollection::AllBuiltIn();
}

// The advertising rules ask the level loader, the progress and the session when they
// decide; the island card names the chapter after the current one.
AdManager::Links AdvertisingLinks() {
    AdManager::Links links;
    links.isLastLevelAtChapter = [] {
        const LevelLoader* loader = LevelLoader::Instance();
        return loader && loader->IsLastLevelAtChapter();
    };
    links.firstStart = [] {
        const SaveManager* progress = SaveManager::Instance();
        return progress && progress->FirstStart();
    };
    links.shouldLoadNextLevel = [] {
        const GameManager* session = GameManager::Instance();
        return session && session->shouldLoadNextLevel();
    };
    return links;
}

std::string NextChapterNumeral() {
    const LevelLoader* loader = LevelLoader::Instance();
    if (!loader) return {};
    const int next = loader->CurrentChapterNum() + 1;
    return next < loader->TotalChaptersCount() ? Romanizer(next) : std::string();
}

void BuildAdvertising() {
    engine::GameObject* object = engine::GameObject::Create("Advertising");
    auto* ads = object->AddComponent<AdManager>();
    ads->SetLinks(AdvertisingLinks());
    ads->service = std::make_shared<HouseAds>(&object->GetWorld(), NextChapterNumeral);
}

// After the flow: it follows the scene controller's loads from the moment it is enabled.
void BuildCrashReportAnnotations() {
    engine::GameObject::Create("Crash report annotations")->AddComponent<CrashReportMetadata>();
}

void Build(engine::Scene&) {
    // The season is decided and its looks applied before any scene is drawn.
    SeasonsManager::Instance();
    // The sheep and the snow settle when the player leaves the game alone.
    SceneryRest::Instance();
    BuildProgress();
    BuildServices();
    BuildPower();
    CameraMan* cameraMan = BuildCamera();
    BuildFlow(cameraMan);
    BuildCrashReportAnnotations();
    BuildAdvertising();
    if (UIScript::IsWanted()) UIScript::Build();
}

} // namespace

void Register(engine::SceneManager& scenes) {
    scenes.Register(kName, Build);
}

void OpenAtStart(std::string scene, int chapter, int level) {
    StartChoice() = SceneController::StartChoice{std::move(scene), chapter, level};
}

bool IsLoaded(const engine::World& world) {
    const engine::Scene* scene = world.scenes.GetSceneByName(kName);
    return scene && scene->IsLoaded();
}

} // namespace rivulet::game::StartupScene
