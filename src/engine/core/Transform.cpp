/*
 * Stores each object's placement as local position, rotation and scale, and derives the world
 * placement from them on demand. Local setters compare, store and mark the subtree dirty; the
 * matrix is rebuilt, ancestors first, when it is next read. World setters convert through the
 * parent and end in the local setters, so change tracking lives in one place. Reparenting passes
 * through the World, because a root is owned by its scene and a child by its parent's list.
 */
#include "engine/core/Transform.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/World.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>

namespace rivulet::engine {
namespace {

// Maps an angle into [0, 360): -90 stays -90 after fmod and then becomes 270.
float Wrap360(float degrees) {
    float wrapped = std::fmod(degrees, 360.0f);
    if (wrapped < 0.0f) wrapped += 360.0f;
    // fmod of a tiny negative number can round up to exactly 360.
    if (wrapped >= 360.0f) wrapped -= 360.0f;
    // Snap values that are a rounding error away from a whole degree, so that 450 reads 90.
    const float nearest = std::round(wrapped);
    // 359.9996 is nearest to 360, which lies outside the range, so it becomes 0.
    if (std::fabs(wrapped - nearest) < 1e-3f) wrapped = nearest >= 360.0f ? 0.0f : nearest;
    return wrapped;
}

} // namespace

glm::quat Transform::FromEuler(glm::vec3 degrees) {
    const glm::vec3 r = glm::radians(degrees);
    const glm::quat qx = glm::angleAxis(r.x, glm::vec3(1, 0, 0));
    const glm::quat qy = glm::angleAxis(r.y, glm::vec3(0, 1, 0));
    const glm::quat qz = glm::angleAxis(r.z, glm::vec3(0, 0, 1));
    // z first, then x, then y.
    return qy * qx * qz;
}

// Since asin yields x in [-90, 90] only, a rotation may read back as other angles than were set:
// (100, 0, 0) returns as (80, 180, 180), the same orientation.
glm::vec3 Transform::ToEuler(glm::quat q) {
    // Inverse of R = Ry * Rx * Rz: m[2][1] (row 1, column 2 in glm's column-major) = -sin x.
    const glm::mat3 m = glm::mat3_cast(glm::normalize(q));
    // Rounding can push the element slightly past 1, where asin would give NaN.
    const float sinX = std::clamp(-m[2][1], -1.0f, 1.0f);
    float x = std::asin(sinX);
    float y;
    float z;
    // The limit lies near 89.2 degrees. Beyond it cos x is almost zero, and both arguments of each
    // atan2 below would be mostly rounding noise.
    if (std::fabs(sinX) < 0.9999f) {
        y = std::atan2(m[2][0], m[2][2]);
        z = std::atan2(m[0][1], m[1][1]);
    } else {
        // Gimbal lock: fold z into y.
        y = std::atan2(-m[0][2], m[0][0]);
        z = 0.0f;
    }
    return {Wrap360(glm::degrees(x)), Wrap360(glm::degrees(y)), Wrap360(glm::degrees(z))};
}

// Relies on a dirty node having only dirty descendants, so the walk can stop at the first one
// already marked. That holds because reading a child's matrix also cleans its ancestors.
void Transform::MarkDirty() {
    if (!worldDirty_) {
        worldDirty_ = true;
        for (Transform* child : children_)
            child->MarkDirty();
    }
    // Reported even when the node was already dirty, as nothing may have read the matrix since the
    // last change.
    gameObject->GetWorld().MarkVisualChange();
}

// Setting what is already there changes nothing on the screen: components that place
// their object every frame must not keep a still picture redrawing.
void Transform::SetLocalPosition(glm::vec3 position) {
    if (position == localPosition_) return;
    localPosition_ = position;
    MarkDirty();
}

void Transform::SetLocalRotation(glm::quat rotation) {
    // Normalizing before the comparison lets a scaled copy of a rotation match what is stored. The
    // comparison is by component, so the negated quaternion counts as a change although it turns
    // the same way.
    const glm::quat normalized = glm::normalize(rotation);
    if (normalized == localRotation_) return;
    localRotation_ = normalized;
    MarkDirty();
}

glm::vec3 Transform::LocalEulerAngles() const {
    return ToEuler(localRotation_);
}

void Transform::SetLocalEulerAngles(glm::vec3 degrees) {
    SetLocalRotation(FromEuler(degrees));
}

void Transform::SetLocalScale(glm::vec3 scale) {
    if (scale == localScale_) return;
    localScale_ = scale;
    MarkDirty();
}

glm::mat4 Transform::LocalToWorldMatrix() const {
    if (worldDirty_) {
        // Scale applies first, then rotation, then translation.
        glm::mat4 local = glm::translate(glm::mat4(1.0f), localPosition_) * glm::mat4_cast(localRotation_) *
                          glm::scale(glm::mat4(1.0f), localScale_);
        // The recursion cleans each dirty ancestor on the way, so this const read may write
        // several caches.
        worldMatrix_ = glm::mat4x3(parent_ ? parent_->LocalToWorldMatrix() * local : local);
        worldDirty_ = false;
    }
    return glm::mat4(worldMatrix_);
}

glm::mat4 Transform::WorldToLocalMatrix() const {
    return glm::inverse(LocalToWorldMatrix());
}

glm::vec3 Transform::Position() const {
    return glm::vec3(LocalToWorldMatrix()[3]);
}

// The parent's full inverse is used, scale included: under a parent at x 10 with scale 2, world x
// 14 is stored as local 2.
void Transform::SetPosition(glm::vec3 position) {
    SetLocalPosition(parent_ ? parent_->InverseTransformPoint(position) : position);
}

// Multiplied up the chain on each call instead of taken from the matrix, where scale is mixed in.
glm::quat Transform::Rotation() const {
    return parent_ ? parent_->Rotation() * localRotation_ : localRotation_;
}

void Transform::SetRotation(glm::quat rotation) {
    // Undoes the parent's rotation on the left, so that Rotation() multiplies back to the
    // requested value.
    SetLocalRotation(parent_ ? glm::inverse(parent_->Rotation()) * rotation : rotation);
}

glm::vec3 Transform::EulerAngles() const {
    return ToEuler(Rotation());
}

void Transform::SetEulerAngles(glm::vec3 degrees) {
    SetRotation(FromEuler(degrees));
}

glm::vec3 Transform::LossyScale() const {
    return parent_ ? parent_->LossyScale() * localScale_ : localScale_;
}

void Transform::SetPositionAndRotation(glm::vec3 position, glm::quat rotation) {
    SetPosition(position);
    SetRotation(rotation);
}

glm::vec3 Transform::Forward() const {
    return Rotation() * glm::vec3(0, 0, 1);
}
glm::vec3 Transform::Right() const {
    return Rotation() * glm::vec3(1, 0, 0);
}
glm::vec3 Transform::Up() const {
    return Rotation() * glm::vec3(0, 1, 0);
}

glm::vec3 Transform::TransformPoint(glm::vec3 local) const {
    return glm::vec3(LocalToWorldMatrix() * glm::vec4(local, 1.0f));
}

glm::vec3 Transform::InverseTransformPoint(glm::vec3 world) const {
    return glm::vec3(WorldToLocalMatrix() * glm::vec4(world, 1.0f));
}

// Applies rotation only, so the vector keeps its length whatever the scale.
glm::vec3 Transform::TransformDirection(glm::vec3 local) const {
    return Rotation() * local;
}

void Transform::Rotate(glm::vec3 degrees) {
    SetLocalRotation(localRotation_ * FromEuler(degrees));
}

// The offset is along the parent's axes; this object's own rotation does not turn it.
void Transform::Translate(glm::vec3 offset) {
    SetLocalPosition(localPosition_ + offset);
}

void Transform::SetParent(Transform* parent, bool worldPositionStays) {
    if (parent == parent_) return;
    if (parent && (parent == this || parent->IsChildOf(this))) return; // would make a cycle
    // Read before detaching, which clears parent_ and with it the old world placement.
    const glm::vec3 worldPosition = Position();
    const glm::quat worldRotation = Rotation();
    const glm::vec3 worldScale = LossyScale();

    GameObject* object = gameObject;
    std::unique_ptr<GameObject> owned = object->GetWorld().DetachOwnership(object);
    if (parent) {
        parent_ = parent;
        parent->children_.push_back(this);
        static_cast<void>(owned.release()); // the parent's list owns it now
        object->scene_ = parent->gameObject->scene_;
    } else {
        // Detaching leaves scene_ as it was, so an unparented object stays in the scene of its
        // former parent.
        Scene* scene = object->scene_ ? object->scene_ : object->GetWorld().scenes.ActiveScene();
        object->GetWorld().AdoptRoot(std::move(owned), scene);
    }
    // Descendants carry their own scene pointer and would otherwise still name the old scene.
    object->GetWorld().PropagateScene(*object);

    if (worldPositionStays) {
        SetPosition(worldPosition);
        SetRotation(worldRotation);
        // Dividing by the size and multiplying by the sign keeps mirroring without dividing by
        // zero: world scale 2 under a parent of -4 gives -0.5, and -0.5 times -4 is 2 again.
        const glm::vec3 parentScale = parent_ ? parent_->LossyScale() : glm::vec3(1.0f);
        SetLocalScale(worldScale / glm::max(glm::abs(parentScale), glm::vec3(1e-6f)) *
                      glm::sign(parentScale));
    } else {
        // The local values stay, but the new parent gives them another world placement, so the
        // cached matrices below are stale.
        MarkDirty();
    }
}

int Transform::GetSiblingIndex() const {
    if (parent_) {
        const auto& siblings = parent_->children_;
        return static_cast<int>(std::find(siblings.begin(), siblings.end(), this) - siblings.begin());
    }
    return gameObject->GetWorld().RootIndex(*gameObject);
}

void Transform::SetSiblingIndex(int index) {
    if (!parent_) {
        gameObject->GetWorld().MoveRoot(*gameObject, index);
        return;
    }
    auto& siblings = parent_->children_;
    const int current = GetSiblingIndex();
    const int last = static_cast<int>(siblings.size()) - 1;
    const int target = std::clamp(index, 0, last);
    if (current == target) return;
    // The index counts positions after removal: moving A to 2 in A, B, C, D leaves B, C, D and
    // then gives B, C, A, D.
    siblings.erase(siblings.begin() + current);
    siblings.insert(siblings.begin() + target, this);
    gameObject->GetWorld().MarkVisualChange();
}

void Transform::SetAsLastSibling() {
    // Any index past the end is clamped to the last place.
    SetSiblingIndex(1 << 30);
}

// A transform counts as a child of itself, and nothing is a child of null.
bool Transform::IsChildOf(const Transform* ancestor) const {
    for (const Transform* node = this; node; node = node->parent_)
        if (node == ancestor) return true;
    return false;
}

Transform* Transform::Root() {
    Transform* node = this;
    while (node->parent_)
        node = node->parent_;
    return node;
}

Transform* Transform::Find(std::string_view name) const {
    for (Transform* child : children_)
        if (child->gameObject->Name() == name) return child;
    return nullptr;
}

} // namespace rivulet::engine
