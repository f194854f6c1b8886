#pragma once
// Where a control pinned to the view (ViewAnchor) stands on a picture, worked out from its
// anchor alone, so that a camera frame can keep clear of it before the anchor has placed it
// for a new window. A pinned control keeps its share of the picture at any camera size, so
// only the picture's shape matters.

#include "game/camera/CameraFrame.h"

#include <glm/glm.hpp>

namespace rivulet::game {

class ViewAnchor;

// The part of a picture of `pixels` taken by the rectangle `localMin` .. `localMax` of the
// anchored object's own plane (x right, y up, in its units before the anchor's zoom).
// Clamped to the picture, so a rectangle wider than the view makes a band across it.
ScreenArea PinnedArea(const ViewAnchor& anchor, glm::ivec2 pixels, glm::vec2 localMin, glm::vec2 localMax);

} // namespace rivulet::game
