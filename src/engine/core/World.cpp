/*
 * Drives the objects frame by frame and keeps their callbacks orderly while those callbacks change
 * the hierarchy. Step advances the clock, runs posted work, then Start, Update, routines and
 * LateUpdate, and carries out queued destruction last. A new component joins both update lists at
 * once and is awoken immediately or when the outermost construction scope closes. Deletion has two
 * stages: objects leave the hierarchy after their callbacks, but their memory stays until
 * ReleaseDeleted has purged the lists that still point at them.
 */
#include "engine/core/World.h"

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/RoutineRunner.h"
#include "engine/core/Scene.h"

#include <algorithm>
#include <cassert>
#include <chrono>

namespace rivulet::engine {
namespace {

// The world that Current() returns. Step, RunPosted and the destructor switch it for their
// duration, so callbacks reach the world that runs them.
World* current = nullptr;

// Lower execution order runs first; the instance id breaks ties, so the order does not depend on
// how the lists were filled.
bool RunsBefore(const Component* a, const Component* b) {
    const int orderA = a->ExecutionOrder();
    const int orderB = b->ExecutionOrder();
    if (orderA != orderB) return orderA < orderB;
    return a->InstanceId() < b->InstanceId();
}

void VisitDepthFirst(GameObject& object, const std::function<void(GameObject&)>& visit,
                     bool includeInactive) {
    // An inactive object hides its whole subtree, even children that are active themselves.
    if (!includeInactive && !object.ActiveSelf()) return;
    visit(object);
    // Copy: a visit may create or re-parent objects.
    const auto children = object.transform.Children();
    for (Transform* child : children)
        VisitDepthFirst(*child->gameObject, visit, includeInactive);
}

// A load passes every new component through these lists once; most leave them after their
// first frame, and the room they took is given back instead of being kept for the next load.
void GiveBackSpare(std::vector<Component*>& list) {
    constexpr size_t kAlwaysKept = 64;
    // At capacity 1000 a list of 100 is shrunk and one of 300 is not, which avoids reallocating
    // over small swings.
    if (list.capacity() > kAlwaysKept && list.size() < list.capacity() / 4) list.shrink_to_fit();
}

// A copy, as callbacks may add, move or delete children. A deleted one keeps its memory until
// the frame ends, so the walks can still ask it whether it is alive.
std::vector<GameObject*> ChildrenNow(const GameObject& object) {
    std::vector<GameObject*> children;
    children.reserve(object.transform.Children().size());
    for (const Transform* child : object.transform.Children())
        children.push_back(child->gameObject);
    return children;
}

} // namespace

// --- construction and the current world ---

World::World() : routines_(std::make_unique<RoutineRunner>(*this)), previous_(current) {
    // The newest world becomes current, and previous_ lets the destructor hand the role back.
    current = this;
}

World::~World() {
    // Objects go first, with their OnDisable/OnDestroy, while the world still works.
    World* previousCurrent = current;
    current = this;
    scenes.DestroyAll();
    // ReleaseDeleted does nothing inside a construction scope, so an open one is dropped first.
    constructionDepth_ = 0;
    ReleaseDeleted();
    // Falls back to the earlier world only if this one was current; otherwise the other world
    // keeps its place.
    current = previousCurrent == this ? previous_ : previousCurrent;
}

World& World::Current() {
    assert(current && "no world exists");
    return *current;
}

World* World::CurrentOrNull() {
    return current;
}

// --- the frame ---

void World::Step(float deltaSeconds) {
    const auto started = std::chrono::steady_clock::now();
    World* previousCurrent = current;
    current = this;
    // The clock moves first, so everything run in this step sees the new frame's time.
    time.Advance(deltaSeconds);
    RunPosted();

    // Iterates a copy, since a system may add or remove systems from its callback.
    for (WorldSystem* system : std::vector(systems_))
        system->BeforeUpdate(*this);
    scenes.AdvanceOperations();
    // Starts come before the updates, so a component scheduled by now gets its Start and first
    // Update in the same frame.
    RunStarts();
    RunUpdates(false);
    // Routines resume between the passes: they see the results of Update, and LateUpdate sees
    // theirs.
    routines_->ResumeAll();
    RunUpdates(true);
    // Objects queued by Destroy live through both update passes and go here, before the memory is
    // released below.
    FlushDestroyed();
    scenes.FinishUnloads();
    ReleaseDeleted();
    for (WorldSystem* system : std::vector(systems_))
        system->AfterFrame(*this);
    time.frameCost = std::chrono::duration<float>(std::chrono::steady_clock::now() - started).count();
    // If no world was current before, this one stays current after the step.
    current = previousCurrent ? previousCurrent : this;
}

// The condition is tested before each step and once after the last, so a maxFrames of 0 still
// tests it without stepping.
bool World::RunUntil(const std::function<bool()>& done, int maxFrames, float deltaSeconds) {
    for (int frame = 0; frame < maxFrames; ++frame) {
        if (done()) return true;
        Step(deltaSeconds);
    }
    return done();
}

void World::RunStarts() {
    if (pendingStart_.empty()) return;
    // Taking the list out means a component scheduled during this pass waits for the next one.
    startingNow_ = std::move(pendingStart_);
    // A moved-from vector has no guaranteed content, so it is emptied explicitly.
    pendingStart_.clear();
    std::erase_if(startingNow_, [](const Component* component) { return component->destroyed_; });
    std::stable_sort(startingNow_.begin(), startingNow_.end(), RunsBefore);
    // One destroyed during this pass is skipped; one disabled before its Start is
    // scheduled again when it is enabled.
    for (size_t i = 0; i < startingNow_.size(); ++i) {
        Component* component = startingNow_[i];
        // Cleared before the call, or ScheduleStart would ignore a later request for this
        // component.
        component->startScheduled_ = false;
        if (!component->destroyed_) component->RunStart();
    }
    startingNow_.clear();
    GiveBackSpare(startingNow_);
}

void World::SortUpdateLists() {
    // Sorting is put off until a pass begins, so the order never shifts under a running loop.
    if (!updateOrderDirty_) return;
    for (std::vector<Component*>* list : {&updateOrder_, &lateUpdateOrder_}) {
        std::erase_if(*list, [](const Component* component) { return component->destroyed_; });
        std::stable_sort(list->begin(), list->end(), RunsBefore);
    }
    updateOrderDirty_ = false;
}

void World::RunUpdates(bool late) {
    SortUpdateLists();
    std::vector<Component*>& order = late ? lateUpdateOrder_ : updateOrder_;
    // Tells which components this pass can drop for good: destroyed ones and those whose flag for
    // this pass is off.
    const auto leaves = [late](const Component* component) {
        return component->destroyed_ || !(late ? component->lateUpdates_ : component->updates_);
    };
    // Components added during the pass first update next frame.
    const size_t count = order.size();
    bool anyLeft = false;
    for (size_t i = 0; i < count; ++i) {
        Component* component = order[i];
        // Components that are not live or not started are passed over but keep their place for a
        // later frame.
        if (component->destroyed_ || !component->live_ || !component->started_) continue;
        if (late)
            component->LateUpdate();
        else
            component->Update();
        // Asked after the call, which may have destroyed the component or changed its flag.
        anyLeft = anyLeft || leaves(component);
    }
    // Spares a settled list the erase pass in each frame.
    if (!anyLeft) return;
    std::erase_if(order, leaves);
    GiveBackSpare(order);
}

// --- registration and lifecycle ---

void World::Register(Component* component) {
    // Appending keeps the order sorted unless the newcomer runs before the last entry.
    for (const std::vector<Component*>* list : {&updateOrder_, &lateUpdateOrder_})
        if (!list->empty() && RunsBefore(component, list->back())) updateOrderDirty_ = true;
    // Joins both lists whatever its flags say; RunUpdates removes it from those it does not need.
    updateOrder_.push_back(component);
    lateUpdateOrder_.push_back(component);
    if (constructionDepth_ > 0)
        pendingAwake_.push_back(component);
    else
        Awaken(component);
}

void World::Awaken(Component* component) {
    // On an inactive object Awake is held back; ActivateSubtree runs it later.
    if (component->destroyed_ || !component->gameObject->ActiveInHierarchy()) return;
    component->RunAwake();
    // Checked again because Awake may have disabled the component or deactivated its object.
    if (component->enabled_ && component->gameObject->ActiveInHierarchy()) component->RunEnable();
}

void World::Unregister(Component* component) {
    // The lists skip it from now on (it is destroyed) and drop it in ReleaseDeleted.
    component->destroyed_ = true;
}

void World::ScheduleStart(Component* component) {
    // The flag keeps a component from being listed twice, as when it is disabled and enabled again
    // before its Start.
    if (component->startScheduled_) return;
    component->startScheduled_ = true;
    pendingStart_.push_back(component);
}

void World::BeginConstruction() {
    ++constructionDepth_;
}

void World::EndConstruction() {
    assert(constructionDepth_ > 0);
    // Scopes nest, and only closing the outermost one awakens, when all the objects built inside
    // are in place.
    if (--constructionDepth_ > 0) return;
    // Awake may build more objects; they join the list and are awoken in turn.
    for (size_t i = 0; i < pendingAwake_.size(); ++i)
        Awaken(pendingAwake_[i]);
    pendingAwake_.clear();
    GiveBackSpare(pendingAwake_);
}

void World::ActivateSubtree(GameObject& object) {
    // A child switched off by itself stays off, with all below it, when its parent is activated.
    if (!object.activeSelf_) return;
    // Copy both lists: callbacks may add components or children.
    std::vector<Component*> components;
    for (const auto& component : object.components_)
        components.push_back(component.get());
    for (Component* component : components) {
        if (!component->enabled_ || component->destroyed_) continue;
        if (!component->awoken_) component->RunAwake();
        // Awake may have deactivated the object, in which case enabling must wait.
        if (object.ActiveInHierarchy()) component->RunEnable();
    }
    for (GameObject* child : ChildrenNow(object))
        if (child->IsAlive()) ActivateSubtree(*child);
}

void World::DisableSubtree(GameObject& object) {
    std::vector<Component*> components;
    for (const auto& component : object.components_)
        components.push_back(component.get());
    for (Component* component : components)
        component->RunDisable();
    for (GameObject* child : ChildrenNow(object))
        if (child->IsAlive()) DisableSubtree(*child);
}

// --- destruction ---

void World::Destroy(GameObject* object) {
    // The flag makes repeated calls queue the object once, and also ignores a call made from its
    // own destroy callbacks.
    if (!object || object->pendingDestroy_) return;
    object->pendingDestroy_ = true;
    destroyObjects_.emplace_back(object);
}

void World::Destroy(Component* component) {
    if (!component) return;
    // Only queued here; FlushDestroyed checks that the entry still refers to something before
    // acting on it.
    destroyComponents_.emplace_back(component);
}

void World::DestroyImmediate(GameObject* object) {
    if (!object) return;
    // Callbacks run for the whole subtree while it is still linked together; only then is anything
    // detached.
    DestroySubtreeCallbacks(*object);
    DeleteObject(object);
}

void World::DestroyImmediate(Component* component) {
    if (!component) return;
    component->RunDestroy();
    DeleteComponent(component);
}

void World::DestroySubtreeCallbacks(GameObject& object) {
    // Set before the callbacks, so that one calling Destroy on this object queues nothing.
    object.pendingDestroy_ = true;
    std::vector<Component*> components;
    for (const auto& component : object.components_)
        components.push_back(component.get());
    for (Component* component : components)
        component->RunDestroy();
    for (GameObject* child : ChildrenNow(object))
        if (child->IsAlive()) DestroySubtreeCallbacks(*child);
}

void World::DeleteComponent(Component* component) {
    Unregister(component);
    auto& owned = component->gameObject->components_;
    auto found =
        std::find_if(owned.begin(), owned.end(), [&](const auto& held) { return held.get() == component; });
    // The object no longer holds it, so it was removed before and there is nothing more to do.
    if (found == owned.end()) return;
    component->ExpireReferences();
    deletedComponents_.push_back(std::move(*found)); // out of the lookups at once
    owned.erase(found);
    MarkVisualChange();
}

void World::DeleteObject(GameObject* object) {
    VisitDepthFirst(
        *object,
        [this](GameObject& node) {
            // Each node of the subtree, inactive ones included, is marked and has its references
            // expired, since they all go together.
            for (const auto& component : node.components_) {
                Unregister(component.get());
                component->ExpireReferences();
            }
            node.ExpireReferences();
        },
        true);
    // Only the top object is detached; its descendants remain attached and are freed with it.
    if (auto owned = DetachOwnership(object)) deletedObjects_.push_back(std::move(owned));
    MarkVisualChange();
}

void World::ReleaseDeleted() {
    // Inside a construction scope the awake list may still name them.
    if (constructionDepth_ > 0) return;
    if (deletedObjects_.empty() && deletedComponents_.empty()) return;
    const auto gone = [](const Component* component) { return component->destroyed_; };
    // The lists hold plain pointers, so destroyed entries must leave them before the memory is
    // freed below.
    std::erase_if(updateOrder_, gone);
    std::erase_if(lateUpdateOrder_, gone);
    std::erase_if(pendingStart_, gone);
    std::erase_if(pendingAwake_, gone);
    for (std::vector<Component*>* list : {&updateOrder_, &lateUpdateOrder_, &pendingStart_, &pendingAwake_})
        GiveBackSpare(*list);
    // Children and components go with their objects.
    deletedComponents_.clear();
    deletedObjects_.clear();
}

void World::FlushDestroyed() {
    // Destroy callbacks may queue further objects; looping until both queues are empty removes
    // those in the same frame.
    while (!destroyComponents_.empty() || !destroyObjects_.empty()) {
        // Moved out first, so that callbacks append to a fresh queue instead of the one being
        // walked.
        auto components = std::move(destroyComponents_);
        destroyComponents_.clear();
        for (auto& component : components)
            if (component) DestroyImmediate(component.get());
        auto objects = std::move(destroyObjects_);
        destroyObjects_.clear();
        for (auto& object : objects)
            if (object) DestroyImmediate(object.get());
    }
    routines_->Collect();
}

void World::DontDestroyOnLoad(GameObject* object) {
    if (!object) return;
    // Takes the top of the hierarchy, so calling this on a child carries its whole tree along.
    GameObject* root = object->transform.Root()->gameObject;
    Scene& persistent = scenes.PersistentScene();
    if (root->scene_ == &persistent) return;
    AdoptRoot(DetachOwnership(root), &persistent);
    PropagateScene(*root);
}

// --- ownership of the hierarchy ---

std::unique_ptr<GameObject> World::DetachOwnership(GameObject* object) {
    std::unique_ptr<GameObject> owned;
    Transform& transform = object->transform;
    if (Transform* parent = transform.parent_) {
        auto& siblings = parent->children_;
        if (auto found = std::find(siblings.begin(), siblings.end(), &transform); found != siblings.end()) {
            siblings.erase(found);
            // A parent holds its children as plain pointers, so ownership is wrapped only once the
            // entry is gone from the list.
            owned.reset(object);
        }
        transform.parent_ = nullptr;
        // MarkDirty stops at a node already marked; clearing the flag makes it walk the subtree
        // again.
        transform.worldDirty_ = false;
        transform.MarkDirty();
    } else if (Scene* scene = object->scene_) {
        auto& roots = scene->roots_;
        auto found =
            std::find_if(roots.begin(), roots.end(), [&](const auto& held) { return held.get() == object; });
        if (found != roots.end()) {
            owned = std::move(*found);
            roots.erase(found);
        }
    }
    return owned;
}

void World::AdoptRoot(std::unique_ptr<GameObject> object, Scene* scene) {
    assert(scene && "a root object needs a scene: load one or build inside a scene builder");
    // The object must already be detached, because DetachOwnership finds a root through its old
    // scene_.
    object->scene_ = scene;
    scene->roots_.push_back(std::move(object));
}

// The top object's scene_ must be set before this call; it is copied down to all descendants.
void World::PropagateScene(GameObject& object) {
    for (Transform* child : object.transform.children_) {
        child->gameObject->scene_ = object.scene_;
        PropagateScene(*child->gameObject);
    }
}

int World::RootIndex(const GameObject& object) const {
    if (!object.scene_) return 0;
    const auto& roots = object.scene_->roots_;
    for (size_t i = 0; i < roots.size(); ++i)
        if (roots[i].get() == &object) return static_cast<int>(i);
    return 0;
}

void World::MoveRoot(GameObject& object, int index) {
    if (!object.scene_) return;
    auto& roots = object.scene_->roots_;
    const int current = RootIndex(object);
    auto owned = std::move(roots[static_cast<size_t>(current)]);
    roots.erase(roots.begin() + current);
    // Clamped after the removal: with three roots, index 9 becomes 2, the end of the remaining
    // two.
    const int target = std::clamp(index, 0, static_cast<int>(roots.size()));
    roots.insert(roots.begin() + target, std::move(owned));
}

Scene* World::SceneForNewRoot() {
    // A scene under construction wins over the active one, so that its objects land in it.
    if (Scene* building = scenes.BuildingScene()) return building;
    if (Scene* active = scenes.ActiveScene()) return active;
    // Objects made before any scene exists (tests, start-up) live in the persistent scene.
    return &scenes.PersistentScene();
}

// --- queries, posting, systems ---

void World::ForEachObject(const std::function<void(GameObject&)>& visit, bool includeInactive) const {
    auto visitScene = [&](const Scene& scene) {
        for (GameObject* root : scene.RootObjects())
            VisitDepthFirst(*root, visit, includeInactive);
    };
    for (const auto& scene : scenes.LoadedScenes())
        visitScene(*scene);
    // Visited last, and only when it exists.
    if (scenes.HasPersistentScene()) visitScene(const_cast<SceneManager&>(scenes).PersistentScene());
}

int World::RunPosted() {
    std::vector<std::function<void()>> posted;
    {
        std::lock_guard lock(postMutex_);
        // Only the swap happens under the lock. The callbacks run without it, so they may call
        // Post themselves, and what they add waits for the next call.
        posted.swap(posted_);
    }
    World* previousCurrent = current;
    current = this;
    for (auto& callback : posted)
        callback();
    current = previousCurrent;
    return static_cast<int>(posted.size());
}

void World::Post(std::function<void()> callback) {
    // Lets other threads hand work over; it runs on the thread that calls RunPosted.
    std::lock_guard lock(postMutex_);
    posted_.push_back(std::move(callback));
}

void World::AddSystem(WorldSystem* system) {
    // Adding a system twice has no effect. The world keeps a plain pointer, so a system must be
    // removed before it dies.
    if (std::find(systems_.begin(), systems_.end(), system) == systems_.end()) systems_.push_back(system);
}

void World::RemoveSystem(WorldSystem* system) {
    std::erase(systems_, system);
}

void Destroy(GameObject* object) {
    if (object) object->GetWorld().Destroy(object);
}
void Destroy(Component* component) {
    // The world is found through the owning object, so this works whichever world is current.
    if (component && component->gameObject) component->gameObject->GetWorld().Destroy(component);
}
void DestroyImmediate(GameObject* object) {
    if (object) object->GetWorld().DestroyImmediate(object);
}
void DestroyImmediate(Component* component) {
    if (component && component->gameObject) component->gameObject->GetWorld().DestroyImmediate(component);
}

} // namespace rivulet::engine
