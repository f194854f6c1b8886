/*
 * The owner sets the parent only on the call that builds the sprite; later calls use it just for
 * the scale to divide out, so callers should keep passing the same one.
 */
#include "game/keyboard/SceneFocusRing.h"

#include "engine/core/GameObject.h"
#include "engine/render/SpriteRenderer.h"
#include "game/widgets/SpriteLibrary.h"

namespace rivulet::game {

void SceneFocusRing::Show(engine::GameObject& owner, glm::vec3 position, glm::quat rotation, float size) {
    if (!ring_) {
        engine::GameObject* ring = engine::GameObject::Create("Focus ring", &owner.transform);
        auto* renderer = ring->AddComponent<engine::SpriteRenderer>();
        renderer->SetSprite(SpriteLibrary::Get(sprite_));
        renderer->SetSortingOrder(order_);
        renderer->SetCastShadows(false);
        renderer->SetReceiveShadows(false);
        ring_ = ring;
    }
    engine::Transform& placed = ring_->transform;
    placed.SetPosition(position);
    placed.SetRotation(rotation);
    const glm::vec3 parentScale = owner.transform.LossyScale();
    // A child's scale is multiplied by its parent's, so dividing by that keeps the world size:
    // size 2 under a parent scaled 4 gives 0.5. The floor of 1e-4 prevents a division by zero.
    placed.SetLocalScale(glm::vec3(size) / glm::max(glm::abs(parentScale), glm::vec3(1e-4f)));
    if (!ring_->ActiveSelf()) ring_->SetActive(true);
}

void SceneFocusRing::Hide() {
    if (ring_ && ring_->ActiveSelf()) ring_->SetActive(false);
}

} // namespace rivulet::game
