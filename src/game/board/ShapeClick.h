#pragma once
// The tap target of a piece: a completed tap (press and release over its collider) turns the
// piece it names.

#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"

namespace rivulet::game {

class Shape;

class ShapeClick : public engine::Behaviour {
public:
    // The piece a tap turns; set in the template.
    engine::Ref<Shape> shape;

    void OnPointerClick(const engine::PointerEventData& data) override;

protected:
    // Switches the collider off and on again, so that it joins the live colliders afresh.
    void Start() override;
};

} // namespace rivulet::game
