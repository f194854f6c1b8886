#include "game/scenery/TemplateSpawner.h"

#include "engine/core/GameObject.h"

namespace rivulet::game {

void TemplateSpawner::Start() {
    if (!objectTemplate.Valid()) return;
    engine::GameObject* copy = engine::Instantiate(objectTemplate, &transform->gameObject->transform);
    if (!copy) return;
    // The template's own rotation, at the spawner's place.
    const glm::quat own = copy->transform.LocalRotation();
    copy->transform.SetPositionAndRotation(transform->Position(), own);
    spawned_ = copy;
}

} // namespace rivulet::game
