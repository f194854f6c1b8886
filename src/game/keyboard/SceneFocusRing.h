#pragma once
// The keyboard's focus ring in the 3D scene: one sprite laid over the focused target, made
// on first use under the scope that owns it (so it goes with the scope's scene), moved onto
// each new target and hidden by deactivation. Placing it where it already is changes
// nothing.

#include "engine/core/Object.h"

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>
#include <string>

namespace rivulet::engine {
class GameObject;
}

namespace rivulet::game {

class SceneFocusRing {
public:
    // `sprite` from the sprite library, drawn in the transparent pass at `sortingOrder`.
    SceneFocusRing(std::string sprite, int sortingOrder) : sprite_(std::move(sprite)), order_(sortingOrder) {}

    // The ring at `position`, turned `rotation` (its picture in the rotated x-y plane), `size`
    // world units across.
    void Show(engine::GameObject& owner, glm::vec3 position, glm::quat rotation, float size);
    void Hide();
    // The ring's object; null before it was first shown.
    engine::GameObject* Object() const { return ring_.get(); }

private:
    std::string sprite_;
    int order_;
    engine::Ref<engine::GameObject> ring_;
};

} // namespace rivulet::game
