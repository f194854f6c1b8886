/*
 * Builds the object tree and passes changes in it on to the World. A root is owned by whatever the
 * World's AdoptRoot gives it to, a child by its parent's child list, which holds plain pointers
 * that the parent's destructor deletes.
 */
#include "engine/core/GameObject.h"

#include "engine/core/Scene.h"
#include "engine/core/World.h"

namespace rivulet::engine {

GameObject::GameObject(World& world, std::string name) : world_(&world), name_(std::move(name)) {}

GameObject::~GameObject() {
    for (Transform* child : transform.children_)
        delete child->gameObject;
}

GameObject* GameObject::Create(std::string name, Transform* parent) {
    World& world = parent ? parent->gameObject->GetWorld() : World::Current();
    auto owned = std::unique_ptr<GameObject>(new GameObject(world, std::move(name)));
    GameObject* object = owned.get();
    if (parent) {
        object->scene_ = parent->gameObject->scene_;
        object->transform.parent_ = parent;
        // From here the parent's list owns the object; release gives up the unique_ptr's claim so
        // that it is not deleted on return.
        parent->children_.push_back(&owned.release()->transform);
    } else {
        world.AdoptRoot(std::move(owned), world.SceneForNewRoot());
    }
    world.MarkVisualChange();
    return object;
}

GameObject* GameObject::ParentObject() const {
    return transform.Parent() ? transform.Parent()->gameObject : nullptr;
}

bool GameObject::ActiveInHierarchy() const {
    for (const GameObject* object = this; object; object = object->ParentObject())
        if (!object->activeSelf_) return false;
    return true;
}

Scene* GameObject::GetScene() const {
    return scene_;
}

void GameObject::SetActive(bool active) {
    if (activeSelf_ == active) return;
    const bool parentActive = !ParentObject() || ParentObject()->ActiveInHierarchy();
    activeSelf_ = active;
    world_->MarkVisualChange();
    // Under an inactive parent the flag is stored but the subtree's effective state does not
    // change, so there is nothing to activate or disable.
    if (!parentActive || pendingDestroy_) return;
    if (active)
        world_->ActivateSubtree(*this);
    else
        world_->DisableSubtree(*this);
}

void GameObject::Attach(std::unique_ptr<Component> component) {
    Component* raw = component.get();
    // The back pointers are set before Register, so the World receives a component already tied to
    // its object.
    raw->gameObject = this;
    raw->transform = &transform;
    components_.push_back(std::move(component));
    world_->Register(raw);
}

} // namespace rivulet::engine
