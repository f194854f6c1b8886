#pragma once
// A rectangle in canvas units: the canvas's own coordinates, origin at its bottom-left
// corner, y up, so "higher" is +y as in the 3D world. The canvas maps them to pixels.

#include <glm/glm.hpp>

namespace rivulet::engine {

struct CanvasRect {
    glm::vec2 min{0.0f};
    glm::vec2 max{0.0f};

    glm::vec2 Size() const { return max - min; }
    glm::vec2 Center() const { return (min + max) * 0.5f; }
    // The point at `normalized` (0,0 bottom left, 1,1 top right).
    glm::vec2 PointAt(glm::vec2 normalized) const { return min + Size() * normalized; }
    bool Contains(glm::vec2 point) const {
        return point.x >= min.x && point.y >= min.y && point.x < max.x && point.y < max.y;
    }
    bool operator==(const CanvasRect&) const = default;
};

} // namespace rivulet::engine
