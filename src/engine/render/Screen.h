#pragma once
// What the render layer knows about the surface it draws on. The window (or the
// offscreen target of a screenshot) sets it; headless runs keep the default 1280 x 720,
// so screen-space maths in tests has a real, stable size to work with.

#include <glm/glm.hpp>

namespace rivulet::engine::Screen {

// Drawable size in pixels (on a high-DPI display larger than the window's size in points).
glm::ivec2 Size();
int Width();
int Height();
// Pixels per window point: SDL reports mouse and touch positions in points, the render
// layer works in pixels; multiply a point position by this to get pixels.
float PixelsPerPoint();

// Called by the window or the offscreen target when the size is known or changes.
// A size with a zero or negative side is ignored. Marks a visual change.
void SetSize(glm::ivec2 pixels, float pixelsPerPoint = 1.0f);

} // namespace rivulet::engine::Screen
