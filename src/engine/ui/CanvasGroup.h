#pragma once
// Settings shared by a UI subtree: how opaque it is, whether its buttons respond, and
// whether its elements catch pointers at all. Groups nest: alphas multiply, and a
// subtree is interactable or blocking only when every group above it says so.
//
// A group that blocks raycasts makes its elements targets even where they are fully
// transparent: a full-screen fader in such a group swallows every pointer, so neither
// the overlay below it nor the 3D scene sees them. With blocksRaycasts false the group's
// elements are see-through for pointers.

#include "engine/core/Component.h"

namespace rivulet::engine {

class GameObject;

class CanvasGroup : public Component {
public:
    float alpha = 1.0f;
    bool interactable = true;
    bool blocksRaycasts = true;

    // The product of the alphas of every enabled group at or above `object`.
    static float EffectiveAlpha(const GameObject& object);
    // Whether every enabled group at or above `object` is interactable.
    static bool AllowsInteraction(const GameObject& object);
    // Whether every enabled group at or above `object` blocks raycasts.
    static bool AllowsRaycasts(const GameObject& object);
};

} // namespace rivulet::engine
