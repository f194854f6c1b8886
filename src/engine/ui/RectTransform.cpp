/*
 * Computes an element's rectangle from its parent's and offers two presets that overwrite all five
 * layout fields.
 */
#include "engine/ui/RectTransform.h"

namespace rivulet::engine {

CanvasRect RectTransform::Place(const CanvasRect& parent) const {
    const glm::vec2 boxMin = parent.PointAt(anchorMin);
    const glm::vec2 boxMax = parent.PointAt(anchorMax);
    const glm::vec2 size = boxMax - boxMin + sizeDelta;
    const glm::vec2 pivotPoint = boxMin + (boxMax - boxMin) * pivot + anchoredPosition;
    return {pivotPoint - size * pivot, pivotPoint + size * (glm::vec2(1.0f) - pivot)};
}

void RectTransform::Anchor(glm::vec2 point, glm::vec2 size, glm::vec2 offset) {
    // With the pivot on the anchor, point (1,1) and offset (-10,-10) put the top right corner 10
    // inside the parent's.
    anchorMin = anchorMax = pivot = point;
    sizeDelta = size;
    anchoredPosition = offset;
}

void RectTransform::Stretch(float margin) {
    anchorMin = glm::vec2(0.0f);
    anchorMax = glm::vec2(1.0f);
    pivot = glm::vec2(0.5f);
    anchoredPosition = glm::vec2(0.0f);
    // Margin 10 in a 200 wide parent gives 200 - 20 = 180.
    sizeDelta = glm::vec2(-2.0f * margin);
}

} // namespace rivulet::engine
