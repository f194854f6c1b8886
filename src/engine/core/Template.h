#pragma once
// Object templates: named factories that build an object tree and set its editor
// fields. Instantiate builds a fresh copy; every component of the copy gets Awake and
// OnEnable (when active) only after the whole tree is built and its fields are set, and
// before Instantiate returns.

#include <functional>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <initializer_list>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace rivulet::engine {

class GameObject;
class Transform;

class ObjectTemplate {
public:
    using Build = std::function<GameObject*(Transform* parent)>;

    ObjectTemplate() = default;
    ObjectTemplate(std::string name, Build build)
        : shared_(std::make_shared<const Shared>(Shared{std::move(name), std::move(build)})) {}

    const std::string& Name() const;
    bool Valid() const { return shared_ && shared_->build; }
    // Builds the tree without the Awake step; use Instantiate.
    GameObject* BuildTree(Transform* parent) const { return shared_->build(parent); }

private:
    struct Shared {
        std::string name;
        Build build;
    };
    // Copies share one name and factory: every cell of a board holds the list of piece
    // templates, and none of them ever changes one.
    std::shared_ptr<const Shared> shared_;
};

// A list of templates that its copies share rather than copy: every cell of a board holds the
// same list of piece templates. Never changed in place; assign a new list instead.
class TemplateList {
public:
    TemplateList() = default;
    TemplateList(std::vector<ObjectTemplate> templates)
        : list_(std::make_shared<const std::vector<ObjectTemplate>>(std::move(templates))) {}
    TemplateList(std::initializer_list<ObjectTemplate> templates)
        : TemplateList(std::vector<ObjectTemplate>(templates)) {}

    const std::vector<ObjectTemplate>& Templates() const;
    auto begin() const { return Templates().begin(); }
    auto end() const { return Templates().end(); }
    size_t size() const { return Templates().size(); }
    bool empty() const { return Templates().empty(); }
    const ObjectTemplate& operator[](size_t index) const { return Templates()[index]; }

private:
    std::shared_ptr<const std::vector<ObjectTemplate>> list_;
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
