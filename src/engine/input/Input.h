#pragma once
// What the game reads of the player's input this frame, from the current InputSystem.
// Without one there are no touches, the mouse is at (0, 0) and back is never pressed.

#include "engine/input/Touch.h"

#include <glm/glm.hpp>
#include <vector>

namespace rivulet::engine::Input {

int TouchCount();
// The touch at `index` (0 .. TouchCount() - 1) in the order they came down; a default
// Touch outside that range.
Touch GetTouch(int index);
const std::vector<Touch>& Touches();
// The last mouse position in drawable pixels, top-left origin.
glm::vec2 MousePosition();
// True in the frame in which back (Escape, a phone's back key) was pressed and released.
bool BackPressedThisFrame();
// This frame's wheel notches without Ctrl (Ctrl+wheel is a pinch), positive away from the
// user; 0 when the wheel did not turn.
float PlainWheelSteps();

} // namespace rivulet::engine::Input
