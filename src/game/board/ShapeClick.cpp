/*
 * Hands a click on this object to the Shape it refers to; a missing Shape or collider makes the
 * matching step do nothing.
 */
#include "game/board/ShapeClick.h"

#include "engine/core/GameObject.h"
#include "engine/input/Collider.h"
#include "game/board/Shape.h"

namespace rivulet::game {

void ShapeClick::Start() {
    if (engine::Collider* collider = GetComponent<engine::Collider>()) {
        collider->SetEnabled(false);
        collider->SetEnabled(true);
    }
}

void ShapeClick::OnPointerClick(const engine::PointerEventData&) {
    if (Shape* target = shape.get()) target->OnClick();
}

} // namespace rivulet::game
