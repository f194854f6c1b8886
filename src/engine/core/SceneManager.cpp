/*
 * Queues scene loads and unloads, and carries them out at two separate points of a frame.
 * AdvanceOperations moves only the front load along, while FinishUnloads takes the whole unload
 * queue at once. Queued and immediate loads both end in Build, which adds the scene to scenes_ and
 * runs its builder. active_ is a plain pointer that owns nothing, so code that frees scenes must
 * also reset it.
 */
#include "engine/core/SceneManager.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/World.h"

#include <algorithm>

namespace rivulet::engine {
namespace {
// Three frames from request to done reads as loading without slowing tests down.
constexpr float kProgressPerFrame = 0.3f;
constexpr float kReadyProgress = 0.9f;
} // namespace

SceneManager::~SceneManager() = default;

void SceneManager::Register(std::string name, Builder builder) {
    builders_[std::move(name)] = std::move(builder);
}

bool SceneManager::IsRegistered(const std::string& name) const {
    return builders_.contains(name);
}

Scene& SceneManager::PersistentScene() {
    if (!persistent_) {
        persistent_ = std::make_unique<Scene>(world_, "DontDestroyOnLoad");
        persistent_->loaded_ = true;
    }
    return *persistent_;
}

Scene* SceneManager::Build(const std::string& name) {
    auto found = builders_.find(name);
    if (found == builders_.end()) return nullptr;
    // The scene is listed before its builder runs, so GetSceneByName can already find it, but
    // SetActiveScene refuses it until loaded_ is set.
    scenes_.push_back(std::make_unique<Scene>(world_, name));
    Scene* scene = scenes_.back().get();
    // Saved and restored so that a builder which loads another scene gets its own scene back as
    // the building one.
    Scene* outer = building_;
    building_ = scene;
    world_.BeginConstruction();
    found->second(*scene);
    building_ = outer;
    scene->loaded_ = true;
    // Set before EndConstruction, so Awake and OnEnable already see a loaded scene and an active
    // one.
    if (!active_) active_ = scene;
    world_.EndConstruction();
    return scene;
}

std::shared_ptr<AsyncOperation> SceneManager::LoadAsync(const std::string& name) {
    if (!IsRegistered(name)) {
        Log::Error("Scene '" + name + "' is not registered");
        return nullptr;
    }
    auto operation = std::make_shared<AsyncOperation>();
    loads_.push_back({name, operation});
    return operation;
}

Scene* SceneManager::LoadNow(const std::string& name) {
    Scene* scene = Build(name);
    if (scene) Loaded.Raise(scene);
    return scene;
}

std::shared_ptr<AsyncOperation> SceneManager::UnloadAsync(Scene* scene) {
    auto owned =
        std::find_if(scenes_.begin(), scenes_.end(), [&](const auto& held) { return held.get() == scene; });
    // The persistent scene is not in scenes_, so a request to unload it also returns null.
    if (!scene || owned == scenes_.end()) return nullptr;
    auto operation = std::make_shared<AsyncOperation>();
    operation->scene = scene;
    unloads_.push_back({scene, operation});
    return operation;
}

std::shared_ptr<AsyncOperation> SceneManager::UnloadAsync(const std::string& name) {
    return UnloadAsync(GetSceneByName(name));
}

bool SceneManager::SetActiveScene(Scene* scene) {
    if (!scene || !scene->loaded_) return false;
    active_ = scene;
    return true;
}

Scene* SceneManager::GetSceneByName(const std::string& name) const {
    for (const auto& scene : scenes_)
        if (scene->Name() == name) return scene.get();
    return nullptr;
}

void SceneManager::AdvanceOperations() {
    // Loads run one after another, as a streaming loader would.
    if (loads_.empty()) return;
    PendingLoad& load = loads_.front();
    AsyncOperation& operation = *load.operation;
    if (operation.progress < kReadyProgress) {
        // Progress reads 0.3, 0.6 and 0.9 after three calls, and the fourth builds the scene. The
        // min lands it exactly on kReadyProgress, which ends this branch.
        operation.progress = std::min(kReadyProgress, operation.progress + kProgressPerFrame);
        return;
    }
    // A load held here also holds back every load queued behind it.
    if (!operation.allowSceneActivation) return;
    // Taken off the queue first, because a builder or Loaded handler may call LoadAsync, and
    // growing loads_ would leave the references above dangling.
    const auto request = std::move(loads_.front());
    loads_.erase(loads_.begin());
    Scene* scene = Build(request.name);
    request.operation->scene = scene;
    request.operation->progress = 1.0f;
    request.operation->isDone = true;
    if (scene) Loaded.Raise(scene);
}

void SceneManager::FinishUnloads() {
    if (unloads_.empty()) return;
    // Requests made while this loop runs go into the emptied member and wait for the next call.
    auto unloads = std::move(unloads_);
    unloads_.clear();
    for (auto& unload : unloads) {
        Scene* scene = unload.scene;
        auto owned = std::find_if(scenes_.begin(), scenes_.end(),
                                  [&](const auto& held) { return held.get() == scene; });
        if (owned == scenes_.end()) continue;
        for (GameObject* root : scene->RootObjects())
            world_.DestroyImmediate(root);
        scene->loaded_ = false;
        // Keeps the scene alive until the end of this pass, so Unloaded handlers can still read
        // the pointer they receive.
        auto keep = std::move(*owned);
        scenes_.erase(owned);
        if (active_ == scene) active_ = scenes_.empty() ? nullptr : scenes_.front().get();
        unload.operation->progress = 1.0f;
        unload.operation->isDone = true;
        Unloaded.Raise(scene);
    }
}

void SceneManager::DestroyAll() {
    // Dropped operations keep isDone false.
    loads_.clear();
    unloads_.clear();
    for (auto& scene : scenes_)
        for (GameObject* root : scene->RootObjects())
            world_.DestroyImmediate(root);
    if (persistent_)
        for (GameObject* root : persistent_->RootObjects())
            world_.DestroyImmediate(root);
    scenes_.clear();
    persistent_.reset();
    active_ = nullptr;
}

} // namespace rivulet::engine
