/*
 * Passes a piece's turn start and finish to its events' subscribers, if any, and looks up its
 * exits.
 */
#include "game/board/AbstractShape.h"

#include "engine/core/GameObject.h"
#include "game/board/ModuleConnector.h"

namespace rivulet::game {

void AbstractShape::FinishRotateEvent(Shape* shape, RotationType rotationType) {
    if (RotateFinishEvent.HasSubscribers()) RotateFinishEvent.Raise(shape, rotationType);
}

void AbstractShape::StartRotateEvent(Shape* shape) {
    if (RotateStartEvent.HasSubscribers()) RotateStartEvent.Raise(shape);
}

std::vector<ModuleConnector*> AbstractShape::GetExits() const {
    // The order counts: MarkOuterEnd compares only the first two.
    return gameObject->GetComponentsInChildren<ModuleConnector>();
}

} // namespace rivulet::game
