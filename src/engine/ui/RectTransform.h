#pragma once
// Where a UI element sits inside its parent's rectangle.
//
// The anchors are two points of the parent's rectangle, in fractions of it (0,0 bottom
// left, 1,1 top right). With both anchors on one point the element keeps its size and
// keeps its distance to that point when the parent changes; with anchors apart its edges
// stretch with the parent's. Place() is the rule:
//   anchor box = parent points at anchorMin .. anchorMax
//   size       = anchor box size + sizeDelta
//   pivot lies at the anchor box point `pivot`, moved by anchoredPosition
//   the rect   = pivot point - size * pivot .. + size * (1 - pivot)
//
// The object's Transform adds to this: its local position (x, y in canvas units) moves
// the element and its children, its local scale (x, y) scales them about the pivot. That
// is how widgets animate a press or a slide without touching their layout. Rotation is
// not drawn by the overlay and is ignored here.
//
// An object under a canvas without a RectTransform fills its parent.

#include "engine/core/Component.h"
#include "engine/ui/CanvasRect.h"

#include <glm/glm.hpp>

namespace rivulet::engine {

class RectTransform : public Component {
public:
    glm::vec2 anchorMin{0.5f};
    glm::vec2 anchorMax{0.5f};
    glm::vec2 pivot{0.5f};
    glm::vec2 anchoredPosition{0.0f};
    glm::vec2 sizeDelta{100.0f, 100.0f};

    // The layout rule above, for a parent rectangle in the same units.
    CanvasRect Place(const CanvasRect& parent) const;

    // Shorthands for the common set-ups.
    // Fixed size, pinned at one point of the parent (its pivot on that point).
    void Anchor(glm::vec2 point, glm::vec2 size, glm::vec2 offset = glm::vec2(0.0f));
    // Fills the parent, inset by `margin` on every side.
    void Stretch(float margin = 0.0f);
};

} // namespace rivulet::engine
