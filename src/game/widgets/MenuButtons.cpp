#include "game/widgets/MenuButtons.h"

#include "engine/core/GameObject.h"

namespace rivulet::game {

void MenuButtons::Start() {
    // The row moves rather than its buttons: each button sinks from the place it woke in.
    float sum = 0.0f;
    int present = 0;
    for (const engine::Ref<engine::GameObject>& slot : {cloudSaves, sound, rate}) {
        if (!slot || !slot->ActiveInHierarchy()) continue;
        sum += slot->transform.LocalPosition().x;
        ++present;
    }
    if (present == 0) return;
    const glm::vec3 along =
        transform->LocalRotation() * glm::vec3(sum / static_cast<float>(present), 0.0f, 0.0f);
    transform->SetLocalPosition(transform->LocalPosition() - along);
}

} // namespace rivulet::game
