#pragma once
// A shape that rays (and so pointers) can hit. Pointer events go to the collider's own
// object; an object that wants taps carries a collider next to the behaviour that
// handles them.
//
// Only enabled colliders of active objects that are not being destroyed are hit.
// Switching a collider off and on again is cheap (it only leaves and rejoins the list
// of live colliders).

#include "engine/core/Component.h"
#include "engine/render/Ray.h"

#include <optional>
#include <vector>

namespace rivulet::engine {

class World;

class Collider : public Component {
public:
    // How far along `ray` (unit direction) it enters the shape. None when it misses,
    // when the shape is behind the origin, and when the origin is inside the shape: a
    // camera inside a volume does not pick it.
    virtual std::optional<float> Raycast(const Ray& ray) const = 0;

    // The colliders of `world` that can be hit now, in the order they were switched on.
    static std::vector<Collider*> Live(const World& world);

protected:
    void OnEnable() final;
    void OnDisable() final;

private:
    // In the registry; a disabled collider leaves it at the next Live() rather than at
    // once, so that destroying a whole board does not rescan the registry per collider.
    bool registered_ = false;
};

} // namespace rivulet::engine
