#pragma once
// One finger on the screen (or the held mouse, or half of an emulated pinch), as seen in
// the current frame.

#include <glm/glm.hpp>

namespace rivulet::engine {

enum class TouchPhase {
    Began,      // came down this frame
    Moved,      // moved this frame
    Stationary, // down, not moved this frame
    Ended,      // lifted this frame; gone next frame
    Canceled,   // taken away by the system (focus lost); gone next frame
};

struct Touch {
    // 0 for the mouse; fingers count from 1, each the lowest number free when it came down.
    int touchId = 0;
    // Drawable pixels, top-left origin.
    glm::vec2 position{0.0f};
    // Movement since the previous frame; zero in the frame it began.
    glm::vec2 deltaPosition{0.0f};
    TouchPhase phase = TouchPhase::Began;
};

} // namespace rivulet::engine
