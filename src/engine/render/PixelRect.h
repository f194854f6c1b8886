/*
 * Treats rectangles without pixels alike: they have size and area zero, intersect nothing, lie
 * inside any other and add nothing to a union, so callers can combine regions without testing for
 * empty ones first.
 */
#pragma once
// A rectangle of whole pixels on the drawable, origin at the top-left corner, `max`
// exclusive. Empty when either side has no pixels.

#include <algorithm>
#include <glm/glm.hpp>

namespace rivulet::engine {

struct PixelRect {
    glm::ivec2 min{0};
    glm::ivec2 max{0};

    static PixelRect Of(glm::ivec2 size) { return {{0, 0}, size}; }

    bool Empty() const { return max.x <= min.x || max.y <= min.y; }
    glm::ivec2 Size() const { return Empty() ? glm::ivec2(0) : max - min; }
    long long Area() const {
        const glm::ivec2 size = Size();
        // Widened before multiplying, since 65536 by 65536 would overflow an int.
        return static_cast<long long>(size.x) * size.y;
    }
    bool Intersects(const PixelRect& other) const {
        return !Empty() && !other.Empty() && min.x < other.max.x && other.min.x < max.x &&
               min.y < other.max.y && other.min.y < max.y;
    }
    bool Contains(const PixelRect& other) const {
        return other.Empty() ||
               (min.x <= other.min.x && min.y <= other.min.y && max.x >= other.max.x && max.y >= other.max.y);
    }
    // The bounding box of both, which may cover pixels that lie in neither.
    PixelRect United(const PixelRect& other) const {
        if (Empty()) return other;
        if (other.Empty()) return *this;
        return {glm::min(min, other.min), glm::max(max, other.max)};
    }
    PixelRect Clipped(const PixelRect& bounds) const {
        const PixelRect clipped{glm::max(min, bounds.min), glm::min(max, bounds.max)};
        // Rectangles that do not meet give a max below min; returning the default one makes such
        // results compare equal.
        return clipped.Empty() ? PixelRect{} : clipped;
    }
    PixelRect Grown(int pixels) const { return Empty() ? *this : PixelRect{min - pixels, max + pixels}; }
    bool operator==(const PixelRect&) const = default;
};

} // namespace rivulet::engine
