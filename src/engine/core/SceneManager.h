#pragma once
// Scenes registered by name with a builder, loaded and unloaded over frames.
//
// - LoadAsync adds a scene beside the loaded ones. Its progress goes 0 ... 0.9 over the
//   following frames, then the builder runs (objects it creates belong to the new scene;
//   their Awake/OnEnable run when the builder returns), the operation is done and
//   `Loaded` is raised. With allowSceneActivation false it waits at 0.9.
// - UnloadAsync destroys the scene's objects at the end of the next frame, then is done.
// - One scene is active: new root objects outside a builder go to it. The first scene
//   loaded becomes active; SetActiveScene changes it.
// - Objects marked with World::DontDestroyOnLoad live in a scene of their own,
//   "DontDestroyOnLoad", which is never unloaded.

#include "engine/core/Event.h"
#include "engine/core/Scene.h"

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace rivulet::engine {

class Scene;
class World;

struct AsyncOperation {
    float progress = 0;
    bool isDone = false;
    bool allowSceneActivation = true;
    Scene* scene = nullptr; // set when done (load) or when started (unload)
};

class SceneManager {
public:
    using Builder = std::function<void(Scene&)>;

    explicit SceneManager(World& world) : world_(world) {}
    ~SceneManager();

    void Register(std::string name, Builder builder);
    bool IsRegistered(const std::string& name) const;

    // Null when no builder of that name is registered.
    std::shared_ptr<AsyncOperation> LoadAsync(const std::string& name);
    // Builds the scene now (start-up, tests). Null when not registered.
    Scene* LoadNow(const std::string& name);
    // Null when the scene is not loaded.
    std::shared_ptr<AsyncOperation> UnloadAsync(Scene* scene);
    std::shared_ptr<AsyncOperation> UnloadAsync(const std::string& name);

    Scene* ActiveScene() const { return active_; }
    bool SetActiveScene(Scene* scene);
    Scene* GetSceneByName(const std::string& name) const;
    const std::vector<std::unique_ptr<Scene>>& LoadedScenes() const { return scenes_; }
    Scene& PersistentScene();
    bool HasPersistentScene() const { return persistent_ != nullptr; }
    // Destroys every object of every scene at once (the world's teardown).
    void DestroyAll();

    // The scene whose builder is running, if any.
    Scene* BuildingScene() const { return building_; }

    Event<Scene*> Loaded;
    Event<Scene*> Unloaded;

    // Called by the world once per frame, before the update pass.
    void AdvanceOperations();
    // Called by the world at the end of the frame.
    void FinishUnloads();

private:
    struct PendingLoad {
        std::string name;
        std::shared_ptr<AsyncOperation> operation;
    };
    struct PendingUnload {
        Scene* scene;
        std::shared_ptr<AsyncOperation> operation;
    };

    Scene* Build(const std::string& name);

    World& world_;
    std::map<std::string, Builder> builders_;
    std::vector<std::unique_ptr<Scene>> scenes_;
    std::unique_ptr<Scene> persistent_;
    Scene* active_ = nullptr;
    Scene* building_ = nullptr;
    std::vector<PendingLoad> loads_;
    std::vector<PendingUnload> unloads_;
};

} // namespace rivulet::engine
