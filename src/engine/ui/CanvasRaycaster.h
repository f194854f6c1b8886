#pragma once
// Which overlay element a pointer lands on. The input layer asks this before it casts
// into the 3D scene: whatever an overlay element catches, the scene never sees.
//
// The hit is the topmost element (in drawing order, across canvases by sortOrder) with
// an enabled graphic that is a raycast target, under a canvas group chain that blocks
// raycasts, whose rectangle holds the point. Its pointer events go to the nearest
// UiButton at or above it (so a button's pressed overlay or icon counts as the button),
// else to the hit element's own object.

#include <glm/glm.hpp>

namespace rivulet::engine {

class GameObject;
class World;

class CanvasRaycaster {
public:
    struct Hit {
        GameObject* element = nullptr;  // the graphic's object
        GameObject* receiver = nullptr; // who gets the pointer events
    };

    // `pixel` and `screen` in drawable pixels, top-left origin. Hit{} (nulls) on a miss.
    static Hit Raycast(const World& world, glm::vec2 pixel, glm::vec2 screen);
    // The receiver of the screen's current size (Screen::Size()); null on a miss.
    static GameObject* PointerTarget(const World& world, glm::vec2 pixel);
};

} // namespace rivulet::engine
