/*
 * Switches off the plain field's renderer at start if the session has an Environment; without a
 * session or renderer nothing changes.
 */
#include "game/scenes/PlainGround.h"

#include "engine/core/GameObject.h"
#include "engine/render/MeshRenderer.h"
#include "game/rules/GameManager.h"

namespace rivulet::game {

void PlainGround::Start() {
    const GameManager* session = GameManager::Instance();
    if (!session || !session->Environment) return;
    if (auto* renderer = GetComponent<engine::MeshRenderer>()) renderer->SetEnabled(false);
}

} // namespace rivulet::game
