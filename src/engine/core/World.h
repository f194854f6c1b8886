#pragma once
// The world: every scene and object, the clock, the routines, and the frame step.
//
// One frame (Step):
//   1. the clock advances;
//   2. callbacks posted from other threads run (Post);
//   3. systems' BeforeUpdate (input dispatch);
//   4. scene loads and unloads advance;
//   5. Start for components that have not started, by execution order;
//   6. Update, by execution order;
//   7. routines resume;
//   8. LateUpdate;
//   9. objects destroyed this frame are deleted (OnDisable, OnDestroy);
//  10. systems' AfterFrame (drawing, audio).
//
// There is one current world at a time (the last one made that is still alive); the
// static helpers and `GameObject::Create` use it.

#include "engine/core/GameObject.h"
#include "engine/core/Routine.h"
#include "engine/core/RoutineRunner.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"

#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <typeindex>
#include <unordered_map>
#include <vector>

namespace rivulet::engine {

class Component;
class GameObject;

// Device layers (input, render, audio) hook into the frame through this.
class WorldSystem {
public:
    virtual ~WorldSystem() = default;
    virtual void BeforeUpdate(World&) {}
    virtual void AfterFrame(World&) {}
};

class World {
public:
    World();
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    static World& Current();
    static World* CurrentOrNull();

    TimeState time;
    SceneManager scenes{*this};

    // Runs one frame of `deltaSeconds` (unscaled), and keeps how long it took in time.frameCost.
    void Step(float deltaSeconds);
    // Steps until `done` holds (checked after each frame) or `maxFrames` have run.
    // Returns whether `done` held.
    bool RunUntil(const std::function<bool()>& done, int maxFrames, float deltaSeconds);

    // At the end of the frame. Destroying an object destroys its subtree.
    void Destroy(GameObject* object);
    void Destroy(Component* component);
    // At once. Not during the object's own callbacks.
    void DestroyImmediate(GameObject* object);
    void DestroyImmediate(Component* component);
    void DontDestroyOnLoad(GameObject* object);

    // Thread-safe: runs `callback` on the main loop at the start of the next frame.
    void Post(std::function<void()> callback);
    // Runs the callbacks posted so far now, outside a frame (the last work at exit, when no
    // frame follows). Returns how many ran.
    int RunPosted();

    void AddSystem(WorldSystem* system);
    void RemoveSystem(WorldSystem* system);

    // Counts changes to anything visible; a window redraws when it moved on.
    void MarkVisualChange() { ++visualVersion_; }
    uint64_t VisualVersion() const { return visualVersion_; }

    // Every live object of every scene, roots in scene order, depth-first.
    void ForEachObject(const std::function<void(GameObject&)>& visit, bool includeInactive = true) const;
    template <class T> T* FindObjectOfType(bool includeInactive = false) const;
    template <class T> std::vector<T*> FindObjectsOfType(bool includeInactive = false) const;

    // The live components of a type that something looks up every frame (canvases, for one):
    // a component joins in its OnEnable and leaves in its OnDisable, so the lookup costs the
    // list instead of a walk of every object. In joining order.
    template <class T> void Enlist(T* component) { enlisted_[typeid(T)].push_back(component); }
    template <class T> void Delist(T* component);
    template <class T> std::vector<T*> Enlisted() const;

    // Nesting scope during which new components wait for their Awake until the scope
    // ends (templates, scene builders).
    void BeginConstruction();
    void EndConstruction();

    RoutineRunner& Routines() { return *routines_; }

private:
    friend class GameObject;
    friend class Component;
    friend class Transform;
    friend class SceneManager;

    void Register(Component* component); // a component was attached
    void Awaken(Component* component);   // Awake + OnEnable if due
    void Unregister(Component* component);
    void ScheduleStart(Component* component);

    void RunStarts();
    void RunUpdates(bool late);
    void SortUpdateLists();
    void FlushDestroyed();
    void ReleaseDeleted();
    void DeleteObject(GameObject* object);
    void DeleteComponent(Component* component);
    void DisableSubtree(GameObject& object);
    void ActivateSubtree(GameObject& object);
    void DestroySubtreeCallbacks(GameObject& object);

    // Ownership moves of the hierarchy (Transform::SetParent and sibling order).
    std::unique_ptr<GameObject> DetachOwnership(GameObject* object);
    void AdoptRoot(std::unique_ptr<GameObject> object, Scene* scene);
    void PropagateScene(GameObject& object);
    int RootIndex(const GameObject& object) const;
    void MoveRoot(GameObject& object, int index);
    Scene* SceneForNewRoot();

    // Who gets Update and LateUpdate, each sorted by (ExecutionOrder, creation). Every new
    // component joins both; one leaves a list when it is destroyed or its type turns out not
    // to override that call, so the per-frame passes visit only components with work.
    std::vector<Component*> updateOrder_;
    std::vector<Component*> lateUpdateOrder_;
    bool updateOrderDirty_ = false;
    std::vector<Component*> pendingStart_;
    std::vector<Component*> startingNow_; // the start pass under way
    std::vector<Component*> pendingAwake_;
    int constructionDepth_ = 0;
    // Deleted objects and components: out of the hierarchy and dead to every Ref at once,
    // their memory kept until the end of the frame so that the lists above can skip them
    // and drop them in one pass instead of being searched on every delete.
    std::vector<std::unique_ptr<GameObject>> deletedObjects_;
    std::vector<std::unique_ptr<Component>> deletedComponents_;
    std::vector<Ref<GameObject>> destroyObjects_;
    std::vector<Ref<Component>> destroyComponents_;
    std::vector<WorldSystem*> systems_;
    std::unordered_map<std::type_index, std::vector<Component*>> enlisted_;
    std::unique_ptr<RoutineRunner> routines_;
    std::mutex postMutex_;
    std::vector<std::function<void()>> posted_;
    uint64_t visualVersion_ = 1;
    World* previous_ = nullptr;
};

// Shortcuts on the current world.
void Destroy(GameObject* object);
void Destroy(Component* component);
void DestroyImmediate(GameObject* object);
void DestroyImmediate(Component* component);

template <class T> void World::Delist(T* component) {
    auto found = enlisted_.find(typeid(T));
    if (found != enlisted_.end()) std::erase(found->second, component);
}

template <class T> std::vector<T*> World::Enlisted() const {
    std::vector<T*> live;
    auto found = enlisted_.find(typeid(T));
    if (found == enlisted_.end()) return live;
    live.reserve(found->second.size());
    for (Component* component : found->second)
        live.push_back(static_cast<T*>(component));
    return live;
}

template <class T> T* World::FindObjectOfType(bool includeInactive) const {
    T* found = nullptr;
    ForEachObject(
        [&](GameObject& object) {
            if (found) return;
            if (!includeInactive && !object.ActiveInHierarchy()) return;
            found = object.GetComponent<T>();
        },
        includeInactive);
    return found;
}

template <class T> std::vector<T*> World::FindObjectsOfType(bool includeInactive) const {
    std::vector<T*> found;
    ForEachObject(
        [&](GameObject& object) {
            if (!includeInactive && !object.ActiveInHierarchy()) return;
            for (T* match : object.GetComponents<T>())
                found.push_back(match);
        },
        includeInactive);
    return found;
}

} // namespace rivulet::engine
