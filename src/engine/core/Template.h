#pragma once
// Object templates: named factories that build an object tree and set its editor
// fields. Instantiate builds a fresh copy; every component of the copy gets Awake and
// OnEnable (when active) only after the whole tree is built and its fields are set, and
// before Instantiate returns.

#include <functional>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <map>
#include <string>

namespace rivulet::engine {

class GameObject;
class Transform;

class ObjectTemplate {
public:
    using Build = std::function<GameObject*(Transform* parent)>;

    ObjectTemplate() = default;
    ObjectTemplate(std::string name, Build build) : name_(std::move(name)), build_(std::move(build)) {}

    const std::string& Name() const { return name_; }
    bool Valid() const { return static_cast<bool>(build_); }
    // Builds the tree without the Awake step; use Instantiate.
    GameObject* BuildTree(Transform* parent) const { return build_(parent); }

private:
    std::string name_;
    Build build_;
};

// Null for an invalid template.
GameObject* Instantiate(const ObjectTemplate& objectTemplate, Transform* parent = nullptr);
// Placed at a world position and rotation, then attached to parent keeping that placement.
GameObject* Instantiate(const ObjectTemplate& objectTemplate, glm::vec3 position, glm::quat rotation,
                        Transform* parent = nullptr);

// Templates found by name (records name templates, e.g. the board holder's).
namespace Templates {
void Register(ObjectTemplate objectTemplate);
// Null when none has that name.
const ObjectTemplate* Find(const std::string& name);
} // namespace Templates

} // namespace rivulet::engine
