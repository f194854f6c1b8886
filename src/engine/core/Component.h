#pragma once
// A piece of behaviour or data attached to a game object.
//
// Lifecycle, in the order the world guarantees (tests pin it down):
//   Awake, then OnEnable, for every component of an active object before the call that
//   created it (AddComponent, Instantiate, a scene build) returns; for an inactive object
//   when it first becomes active.
//   Start, once, in the next frame's update pass, before the first Update; across types
//   ordered by ExecutionOrder() (lower first), then by creation.
//   Update and LateUpdate every frame while enabled and active, in the same order. A type
//   that does not override one of them is called no more after its first frame: the
//   defaults below tell the world so, and a frame costs only the components with work.
//   OnDisable when the component or its object stops being active and enabled.
//   OnDestroy when it is destroyed (after OnDisable if it was enabled).
// Pointer callbacks come from the input layer for objects with a collider.

#include "engine/core/Object.h"

#include <glm/glm.hpp>
#include <string>

namespace rivulet::engine {

class GameObject;
class Transform;

// What a pointer callback knows: the screen position in pixels (origin top left) and
// which touch it is (0 for the mouse).
struct PointerEventData {
    glm::vec2 position{0.0f};
    int touchId = 0;
};

class Component : public Object {
public:
    ~Component() override;

    // Set by the owning object before Awake; never changes.
    GameObject* gameObject = nullptr;
    Transform* transform = nullptr;

    bool IsEnabled() const { return enabled_; }
    // OnEnable/OnDisable follow when the object is active in its hierarchy.
    void SetEnabled(bool enabled);
    bool IsActiveAndEnabled() const;

    // Start and Update order across types; lower runs first. Fixed per type.
    virtual int ExecutionOrder() const { return 0; }

    const std::string& Name() const;

    // Shortcuts to the owning object's lookups.
    template <class T> T* GetComponent() const;
    template <class T> T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T> T* GetComponentInParent(bool includeInactive = false) const;

    // Pointer over this object's collider (see engine/input).
    virtual void OnPointerDown(const PointerEventData&) {}
    virtual void OnPointerUp(const PointerEventData&) {}
    virtual void OnPointerClick(const PointerEventData&) {}
    virtual void OnPointerEnter(const PointerEventData&) {}
    virtual void OnPointerExit(const PointerEventData&) {}

protected:
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    // The defaults do nothing and take the component off the world's per-frame list.
    virtual void Update();
    virtual void LateUpdate();
    virtual void OnDisable() {}
    virtual void OnDestroy() {}

private:
    friend class GameObject;
    friend class World;

    // Called by the world; each keeps the component's lifecycle flags in step.
    void RunAwake();
    void RunEnable();
    void RunDisable();
    void RunStart();
    void RunDestroy();

    bool enabled_ = true;
    bool awoken_ = false;
    bool live_ = false; // OnEnable seen, OnDisable not yet
    bool started_ = false;
    bool startScheduled_ = false;
    bool destroyed_ = false;
    bool updates_ = true;     // cleared by the default Update
    bool lateUpdates_ = true; // cleared by the default LateUpdate
};

} // namespace rivulet::engine
