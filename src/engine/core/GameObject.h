#pragma once
// A named node of the scene graph: an active flag, a transform, components and children.
// A game object owns its components and its children; a scene owns its root objects.
//
// Component lookups walk depth-first, the object first, children in order, and skip
// inactive objects unless told otherwise.

#include "engine/core/Component.h"
#include "engine/core/Transform.h"

#include <memory>
#include <string>
#include <type_traits>
#include <vector>

namespace rivulet::engine {

class Scene;
class World;

class GameObject final : public Object {
public:
    // Creates an active, empty object: under parent when given, otherwise as a root of the
    // scene being built (inside a scene builder) or of the active scene.
    static GameObject* Create(std::string name, Transform* parent = nullptr);

    ~GameObject() override;

    // The flags below sit in the padding at the transform's end: a board has thousands of objects.
    [[no_unique_address]] Transform transform{this};

    const std::string& Name() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }

    bool ActiveSelf() const { return activeSelf_; }
    bool ActiveInHierarchy() const;
    // Deactivation calls OnDisable on every live component below and stops their routines.
    void SetActive(bool active);

    Scene* GetScene() const;
    World& GetWorld() const { return *world_; }
    // True from Destroy until the object is deleted at the end of the frame.
    bool IsPendingDestroy() const { return pendingDestroy_; }

    template <class T, class... Args> T* AddComponent(Args&&... args) {
        static_assert(std::is_base_of_v<Component, T>);
        auto component = std::make_unique<T>(std::forward<Args>(args)...);
        T* raw = component.get();
        Attach(std::move(component));
        return raw;
    }

    template <class T> T* GetComponent() const {
        for (const auto& component : components_)
            if (auto* match = dynamic_cast<T*>(component.get()); match && !component->destroyed_)
                return match;
        return nullptr;
    }

    template <class T> std::vector<T*> GetComponents() const {
        std::vector<T*> found;
        for (const auto& component : components_)
            if (auto* match = dynamic_cast<T*>(component.get()); match && !component->destroyed_)
                found.push_back(match);
        return found;
    }

    template <class T> T* GetComponentInChildren(bool includeInactive = false) const {
        if (!includeInactive && !ActiveInHierarchy()) return nullptr;
        return FindInSubtree<T>(includeInactive);
    }

    template <class T> std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
        std::vector<T*> found;
        if (includeInactive || ActiveInHierarchy()) CollectInSubtree<T>(includeInactive, found);
        return found;
    }

    // The object itself first, then its ancestors nearest first.
    template <class T> T* GetComponentInParent(bool includeInactive = false) const {
        for (const GameObject* object = this; object; object = object->ParentObject()) {
            if (!includeInactive && !object->ActiveInHierarchy()) continue;
            if (T* match = object->GetComponent<T>()) return match;
        }
        return nullptr;
    }

    const std::vector<std::unique_ptr<Component>>& Components() const { return components_; }
    GameObject* ParentObject() const;

private:
    friend class World;
    friend class Scene;
    friend class Transform;
    friend class Component;

    GameObject(World& world, std::string name);

    void Attach(std::unique_ptr<Component> component);

    template <class T> T* FindInSubtree(bool includeInactive) const {
        if (T* match = GetComponent<T>()) return match;
        for (const Transform* child : transform.Children()) {
            const GameObject* object = child->gameObject;
            if (!includeInactive && !object->activeSelf_) continue;
            if (T* match = object->FindInSubtree<T>(includeInactive)) return match;
        }
        return nullptr;
    }

    template <class T> void CollectInSubtree(bool includeInactive, std::vector<T*>& found) const {
        for (T* match : GetComponents<T>())
            found.push_back(match);
        for (const Transform* child : transform.Children()) {
            const GameObject* object = child->gameObject;
            if (!includeInactive && !object->activeSelf_) continue;
            object->CollectInSubtree<T>(includeInactive, found);
        }
    }

    bool activeSelf_ = true;
    bool pendingDestroy_ = false;
    World* world_;
    Scene* scene_ = nullptr; // the scene whose tree holds this object (roots and below)
    std::string name_;
    std::vector<std::unique_ptr<Component>> components_;
    // The children are owned through transform.Children(), in that order: one list per
    // object instead of two.
};

template <class T> T* Component::GetComponent() const {
    return gameObject->GetComponent<T>();
}
template <class T> T* Component::GetComponentInChildren(bool includeInactive) const {
    return gameObject->GetComponentInChildren<T>(includeInactive);
}
template <class T> T* Component::GetComponentInParent(bool includeInactive) const {
    return gameObject->GetComponentInParent<T>(includeInactive);
}

} // namespace rivulet::engine
