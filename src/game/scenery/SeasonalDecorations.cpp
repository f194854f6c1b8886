/*
 * Compares the current season with its own once, on waking, and switches the objects below it to
 * match.
 */
#include "game/scenery/SeasonalDecorations.h"

#include "engine/core/GameObject.h"
#include "engine/render/MeshRenderer.h"
#include "game/scenery/SeasonsManager.h"

namespace rivulet::game {

void SeasonalDecorations::Awake() {
    shown_ = SeasonsManager::Current() == season_;
    for (engine::MeshRenderer* renderer : gameObject->GetComponentsInChildren<engine::MeshRenderer>(true))
        if (renderer->gameObject != gameObject) renderer->gameObject->SetActive(shown_);
    // Direct children without a mesh, such as plain grouping objects, are not reached by the loop
    // above.
    for (int child = 0; child < transform->ChildCount(); ++child)
        transform->GetChild(child)->gameObject->SetActive(shown_);
}

} // namespace rivulet::game
