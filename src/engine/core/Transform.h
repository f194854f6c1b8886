#pragma once
// Where an object is: position, rotation and scale relative to its parent, and the
// world placement derived from them.
//
// Conventions the game's numbers rely on: left-handed axes, x right, y up, z forward; a
// positive angle about y turns +z towards +x (clockwise seen from above). Euler angles
// are degrees, applied z first, then x, then y; reading them gives each in [0, 360).
// Changing any placement marks the world's picture as changed (for redraw-on-change).

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <string_view>
#include <vector>

namespace rivulet::engine {

class GameObject;

class Transform {
public:
    explicit Transform(GameObject* owner) : gameObject(owner) {}
    Transform(const Transform&) = delete;
    Transform& operator=(const Transform&) = delete;

    GameObject* const gameObject;

    // Local placement.
    glm::vec3 LocalPosition() const { return localPosition_; }
    void SetLocalPosition(glm::vec3 position);
    glm::quat LocalRotation() const { return localRotation_; }
    void SetLocalRotation(glm::quat rotation);
    glm::vec3 LocalEulerAngles() const;
    void SetLocalEulerAngles(glm::vec3 degrees);
    glm::vec3 LocalScale() const { return localScale_; }
    void SetLocalScale(glm::vec3 scale);

    // World placement.
    glm::vec3 Position() const;
    void SetPosition(glm::vec3 position);
    glm::quat Rotation() const;
    void SetRotation(glm::quat rotation);
    glm::vec3 EulerAngles() const;
    void SetEulerAngles(glm::vec3 degrees);
    // The product of the scales up the hierarchy (exact only without rotated non-uniform scale).
    glm::vec3 LossyScale() const;
    void SetPositionAndRotation(glm::vec3 position, glm::quat rotation);

    // Directions of the local axes in world space.
    glm::vec3 Forward() const;
    glm::vec3 Right() const;
    glm::vec3 Up() const;

    glm::mat4 LocalToWorldMatrix() const;
    glm::mat4 WorldToLocalMatrix() const;
    glm::vec3 TransformPoint(glm::vec3 local) const;
    glm::vec3 InverseTransformPoint(glm::vec3 world) const;
    glm::vec3 TransformDirection(glm::vec3 local) const;

    // Turns by Euler angles (degrees) about the local axes, after the current rotation.
    void Rotate(glm::vec3 degrees);
    void Translate(glm::vec3 offset);

    // Hierarchy. A new child is the last child. With worldPositionStays the object keeps
    // its world placement; otherwise its local values are kept as they are.
    Transform* Parent() const { return parent_; }
    void SetParent(Transform* parent, bool worldPositionStays = true);
    int ChildCount() const { return static_cast<int>(children_.size()); }
    Transform* GetChild(int index) const { return children_.at(static_cast<size_t>(index)); }
    const std::vector<Transform*>& Children() const { return children_; }
    int GetSiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsLastSibling();
    void SetAsFirstSibling() { SetSiblingIndex(0); }
    bool IsChildOf(const Transform* ancestor) const;
    Transform* Root();
    // First child with this name among the direct children, or null.
    Transform* Find(std::string_view name) const;

    // Euler helpers shared with the rest of the engine.
    static glm::quat FromEuler(glm::vec3 degrees);
    static glm::vec3 ToEuler(glm::quat rotation);

private:
    friend class GameObject;
    friend class World;

    void MarkDirty();

    glm::vec3 localPosition_{0.0f};
    glm::quat localRotation_{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 localScale_{1.0f};
    Transform* parent_ = nullptr;
    std::vector<Transform*> children_; // owns their objects (see GameObject)
    // Placements are affine, so the bottom row (0, 0, 0, 1) is left out.
    mutable glm::mat4x3 worldMatrix_{1.0f};
    mutable bool worldDirty_ = true; // last: the owning object keeps its own flags after it
};

} // namespace rivulet::engine
