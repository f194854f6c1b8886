#pragma once
// The base of every piece: the type it provides, its turn events, its water presentation and
// its exits. Inner pieces are `Shape`s (they turn); border pieces are `BorderShape`s.

#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "game/core/Enums.h"

#include <vector>

namespace rivulet::game {

class ModuleConnector;
class Shape;
class WaterFilling;
class WaterMeshAnim;

class AbstractShape : public engine::Behaviour {
public:
    // The type this piece provides; set in the template, read when a cell picks a template.
    ShapeTypeEnum ShapeType = ShapeTypeEnum::Empty;
    // A turn of this piece has ended (Normal, or Undo for a turn taken back).
    engine::Event<Shape*, RotationType> RotateFinishEvent;
    // A turn of this piece begins; raised before the piece moves.
    engine::Event<Shape*> RotateStartEvent;
    // The piece's water surface and filling driver; set in the template, null when it has none.
    engine::Ref<WaterMeshAnim> RefWaterAnim;
    engine::Ref<WaterFilling> waterFilling;

    // Raise the events, but only when someone listens.
    virtual void FinishRotateEvent(Shape* shape, RotationType rotationType);
    virtual void StartRotateEvent(Shape* shape);

    // Every exit on the piece's active objects, the root included, in depth-first hierarchy
    // order: the order the board, the network and the turn handlers all rely on. Empty when
    // the piece itself is inactive.
    virtual std::vector<ModuleConnector*> GetExits() const;
};

} // namespace rivulet::game
