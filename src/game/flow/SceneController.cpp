#include "game/flow/SceneController.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/UiText.h"
#include "game/camera/CameraMan.h"
#include "game/core/ManagerInstance.h"
#include "game/core/PlayerSettings.h"
#include "game/flow/LevelLoader.h"
#include "game/progress/SaveManager.h"
#include "game/progress/Tags.h"
#include "game/scenery/CloudsParticles.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace rivulet::game {
namespace {

ManagerInstance<SceneController> instance;

// The camera's framing waits this long after the first scene is in, so that its zoom
// does not start in the frame that carries the whole scene build.
constexpr float kFirstStartFramingDelay = 0.2f;

// Float equality with the tolerance a fade needs: alpha sums of many small steps drift.
bool Approximately(float a, float b) {
    const float scale = std::max(std::abs(a), std::abs(b));
    return std::abs(a - b) < std::max(1e-6f * scale, std::numeric_limits<float>::epsilon() * 8.0f);
}

float MoveTowards(float current, float target, float maxDelta) {
    if (std::abs(target - current) <= maxDelta) return target;
    return current + (target > current ? maxDelta : -maxDelta);
}

} // namespace

// Counts a fade for as long as its routine frame lives, so that a fade stopped from
// outside (its owner's routine ended with a scene) never leaves the fader blocking.
struct SceneController::FadeCount {
    explicit FadeCount(SceneController* controller) : owner(controller) {
        ++owner->runningFades_;
        owner->SetFaderBlocking(true);
    }
    ~FadeCount() {
        SceneController* controller = owner.get();
        if (!controller) return;
        if (--controller->runningFades_ == 0) controller->SetFaderBlocking(false);
    }
    FadeCount(const FadeCount&) = delete;
    FadeCount& operator=(const FadeCount&) = delete;

    engine::Ref<SceneController> owner;
};

// ---- instance ----

SceneController* SceneController::Instance() {
    return instance.get();
}

void SceneController::SetInstance(SceneController* controller) {
    instance.Set(controller);
}

void SceneController::Awake() {
    instance.Claim(this);
}

void SceneController::Start() {
    if (instance.get() != this) return;
    StartRoutine(StartSequence());
}

void SceneController::Update() {
    if (!pending_ || switching_) return;
    std::string next = std::move(*pending_);
    pending_.reset();
    FadeAndLoadScene(std::move(next));
}

void SceneController::OnDisable() {
    // Switching off stops the switch's routine; the next request must not be refused.
    switching_ = false;
    target_.clear();
}

void SceneController::OnDestroy() {
    instance.Release(this);
    gameObject->GetWorld().scenes.Loaded.Unsubscribe(this, &SceneController::ActivateScene);
}

// ---- scene changes ----

void SceneController::FadeAndLoadScene(std::string sceneName) {
    if (switching_) {
        if (sceneName == target_)
            pending_.reset(); // asked twice, or asked back before the first one took effect
        else
            pending_ = std::move(sceneName);
        return;
    }
    StartRoutine(FadeAndSwitchScenes(std::move(sceneName)));
}

engine::Routine SceneController::FadeAndSwitchScenes(std::string sceneName) {
    switching_ = true;
    target_ = sceneName;
    co_await Fade(1.0f);

    engine::SceneManager& scenes = gameObject->GetWorld().scenes;
    engine::Scene* leaving = scenes.ActiveScene();
    // The start-up scene is active only before the first content scene is in; it is
    // never unloaded.
    if (leaving && leaving != gameObject->GetScene()) {
        const std::string leavingName = leaving->Name();
        BeforeSceneUnload.Raise(leavingName);
        scenes.UnloadAsync(leaving);
    }

    redirect_.reset();
    if (SceneLoadingInProgressEvent.HasSubscribers()) co_await SceneLoadingInProgressEvent.Run(sceneName);
    const std::string arriving = TakeRedirect(sceneName);
    co_await LoadSceneAndSetActive(arriving);
    switching_ = false;
    target_.clear();
    AfterSceneLoad.Raise(arriving);
    co_await Fade(0.0f);
}

engine::Routine SceneController::LoadSceneAndSetActive(std::string sceneName) {
    co_await engine::NextFrame{};

    ShowProgress(LoadingText(0.0f));
    engine::SceneManager& scenes = gameObject->GetWorld().scenes;
    loading_ = sceneName;
    scenes.Loaded.Subscribe(this, &SceneController::ActivateScene);
    const auto operation = scenes.LoadAsync(sceneName);
    if (!operation) {
        scenes.Loaded.Unsubscribe(this, &SceneController::ActivateScene);
        engine::Log::Error("The scene \"" + sceneName + "\" cannot be loaded");
        co_return;
    }
    while (!operation->isDone) {
        ShowProgress(LoadingText(operation->progress));
        co_await engine::NextFrame{};
    }
    HideLoadingTexts();
}

void SceneController::ActivateScene(engine::Scene* scene) {
    if (!scene || scene->Name() != loading_) return;
    engine::SceneManager& scenes = gameObject->GetWorld().scenes;
    scenes.Loaded.Unsubscribe(this, &SceneController::ActivateScene);
    scenes.SetActiveScene(scene);
    StartRoutine(Fade(0.0f));
}

void SceneController::RedirectLoad(std::string sceneName) {
    redirect_ = std::move(sceneName);
}

std::string SceneController::TakeRedirect(std::string sceneName) {
    if (!redirect_) return sceneName;
    std::string redirected = std::move(*redirect_);
    redirect_.reset();
    return redirected;
}

std::string SceneController::LoadingText(float progress) {
    // A hair of slack: progress arrives as a float, and 0.45 stored as one reads 49.99...
    const double percent = std::floor(static_cast<double>(progress) * 100.0 * 100.0 / 90.0 + 1e-3);
    const int whole = static_cast<int>(std::clamp(percent, 0.0, 100.0));
    return "Loading " + std::to_string(whole);
}

void SceneController::ShowProgress(const std::string& text) {
    if (engine::UiText* shown = progressText.get()) shown->text = text;
}

void SceneController::HideLoadingTexts() {
    if (engine::UiText* shown = progressText.get()) shown->SetEnabled(false);
    if (engine::UiText* title = loadingTitle.get()) title->SetEnabled(false);
}

// ---- fades ----

engine::Routine SceneController::Fade(float finalAlpha) {
    FadeCount counted(this);
    const uint64_t generation = ++fadeGeneration_;
    // The fader moves at a full fade's pace, so a fade from halfway takes half the time.
    const float duration = FadeDuration * PlayerSettings::FadeScale();
    const float speed = duration > 0.0f ? 1.0f / duration : std::numeric_limits<float>::infinity();
    while (!Approximately(FaderAlpha(), finalAlpha)) {
        if (generation != fadeGeneration_) co_return;
        SetFaderAlpha(MoveTowards(FaderAlpha(), finalAlpha, speed * engine::Time::DeltaTime()));
        co_await engine::NextFrame{};
    }
    // Within the tolerance is not there yet: a fader left at 1e-7 still counts as covering.
    if (generation == fadeGeneration_) SetFaderAlpha(finalAlpha);
}

engine::Routine SceneController::FadingWithWaitRoutine(float finalAlpha, float duration) {
    co_await engine::Seconds{duration};
    co_await Fade(finalAlpha);
}

void SceneController::FadingWithWait(float finalAlpha, float duration) {
    StartRoutine(FadingWithWaitRoutine(finalAlpha, duration));
}

float SceneController::FaderAlpha() const {
    const engine::CanvasGroup* group = FaderCanvasGroup.get();
    return group ? group->alpha : 0.0f;
}

void SceneController::SetFaderAlpha(float alpha) {
    engine::CanvasGroup* group = FaderCanvasGroup.get();
    if (!group) return;
    group->alpha = alpha;
    gameObject->GetWorld().MarkVisualChange();
}

void SceneController::SetFaderBlocking(bool blocking) {
    if (engine::CanvasGroup* group = FaderCanvasGroup.get()) group->blocksRaycasts = blocking;
}

// ---- start-up ----

engine::Routine SceneController::StartSequence() {
    if (SaveManager* progress = SaveManager::Instance())
        progress->SetSessionsCount(progress->SessionsCount() + 1);
    SetFaderAlpha(1.0f);

    const SaveManager* progress = SaveManager::Instance();
    if (startChoice_) {
        co_await OpenChosenStart(*startChoice_);
    } else if (progress && progress->FirstStart()) {
        co_await FirstStartLoading();
        if (SaveManager* stillThere = SaveManager::Instance()) stillThere->SetFirstStart(false);
    } else {
        co_await LoadSceneAndSetActive(StartingSceneName);
    }
}

engine::Routine SceneController::OpenChosenStart(StartChoice choice) {
    if (choice.scene != Tags::SCENE_GAME) {
        co_await LoadSceneAndSetActive(choice.scene);
        co_return;
    }
    LevelLoader* loader = LevelLoader::Instance();
    if (!loader) co_return;
    const SaveManager* progress = SaveManager::Instance();
    const bool open =
        !progress || progress->GetLevelState(choice.chapter, choice.level) != LevelStateEnum::Locked;
    if (!open)
        engine::Log::Warning("Level " + std::to_string(choice.chapter) + "_" + std::to_string(choice.level) +
                             " is not open yet in this progress: a win there is not recorded");
    // Behind the opaque fader the clouds gather for as long as they do while the menu fades
    // out, so that the level comes in behind them as it does from the menu, and play opens
    // once they have cleared.
    if (CameraMan* camera = cameraMan.get())
        if (CloudsParticles* clouds = camera->clouds()) clouds->StartParticles();
    co_await engine::Seconds{FadeDuration};
    loader->StartLevel(nullptr, choice.chapter, choice.level);
}

engine::Routine SceneController::FirstStartLoading() {
    if (CameraMan* camera = cameraMan.get())
        if (CloudsParticles* clouds = camera->clouds()) clouds->StartParticles();

    redirect_.reset();
    co_await SceneLoadingInProgressEvent.Run(FirstStartSceneName);
    const std::string arriving = TakeRedirect(FirstStartSceneName);
    co_await LoadSceneAndSetActive(arriving);
    co_await engine::Seconds{kFirstStartFramingDelay};
    if (CameraMan* camera = cameraMan.get()) camera->AfterLevelLoad(arriving);
}

} // namespace rivulet::game
