/*
 * Links an exit to its piece's water once, on waking, and answers water level queries through that
 * link. The piece itself is not kept but looked up through the parents at each call.
 */
#include "game/board/ModuleConnector.h"

#include "engine/core/GameObject.h"
#include "game/board/AbstractShape.h"
#include "game/water_view/WaterFilling.h"
#include "game/water_view/WaterMeshAnim.h"

namespace rivulet::game {

void ModuleConnector::Awake() {
    // The exit object sits inside the piece; its parent's subtree holds the piece's water.
    engine::Transform* parent = transform->Parent();
    // An exit without a parent searches its own object's subtree instead.
    const engine::GameObject* holder = parent ? parent->gameObject : gameObject;
    waterMeshAnim = holder->GetComponentInChildren<WaterMeshAnim>();
    waterFilling = holder->GetComponentInChildren<WaterFilling>();
}

float ModuleConnector::GetWaterLevel() const {
    const WaterMeshAnim* surface = waterMeshAnim.get();
    return surface ? surface->GetWaterLevelForConnector(SideIndex()) : 0.0f;
}

AbstractShape* ModuleConnector::Piece() const {
    return GetComponentInParent<AbstractShape>(true);
}

} // namespace rivulet::game
