/*
 * Builds object trees from templates and keeps a registry of templates by name. Both Instantiate
 * forms bracket BuildTree with BeginConstruction and EndConstruction, so Awake waits until the
 * tree is complete.
 */
#include "engine/core/Template.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"

#include <map>

namespace rivulet::engine {

const std::string& ObjectTemplate::Name() const {
    // A static empty string, so the returned reference stays valid for a template without shared
    // data.
    static const std::string none;
    return shared_ ? shared_->name : none;
}

const std::vector<ObjectTemplate>& TemplateList::Templates() const {
    static const std::vector<ObjectTemplate> none;
    return list_ ? *list_ : none;
}

GameObject* Instantiate(const ObjectTemplate& objectTemplate, Transform* parent) {
    if (!objectTemplate.Valid()) return nullptr;
    World& world = parent ? parent->gameObject->GetWorld() : World::Current();
    world.BeginConstruction();
    GameObject* root = objectTemplate.BuildTree(parent);
    world.EndConstruction();
    return root;
}

GameObject* Instantiate(const ObjectTemplate& objectTemplate, glm::vec3 position, glm::quat rotation,
                        Transform* parent) {
    if (!objectTemplate.Valid()) return nullptr;
    World& world = parent ? parent->gameObject->GetWorld() : World::Current();
    world.BeginConstruction();
    // Built without a parent so the world placement can be set first; SetParent then keeps it.
    GameObject* root = objectTemplate.BuildTree(nullptr);
    if (root) {
        root->transform.SetPositionAndRotation(position, rotation);
        if (parent) root->transform.SetParent(parent, true);
    }
    world.EndConstruction();
    return root;
}

namespace Templates {
namespace {
std::map<std::string, ObjectTemplate>& Registry() {
    // Created on first use, so registering during static initialisation works too.
    static std::map<std::string, ObjectTemplate> registry;
    return registry;
}
} // namespace

void Register(ObjectTemplate objectTemplate) {
    // Copied because the move below empties the template. Registering a name again replaces the
    // earlier entry.
    std::string name = objectTemplate.Name();
    Registry()[name] = std::move(objectTemplate);
}

const ObjectTemplate* Find(const std::string& name) {
    auto found = Registry().find(name);
    return found == Registry().end() ? nullptr : &found->second;
}
} // namespace Templates

} // namespace rivulet::engine
