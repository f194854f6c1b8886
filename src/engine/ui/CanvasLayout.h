#pragma once
// A canvas laid out for one screen size: every active element below it, in drawing
// order (parents before children, siblings in order), with its rectangle and the
// settings inherited from its canvas groups. Made on demand by the painter and the
// raycaster; it holds raw pointers, so use it within the frame it was made in.

#include "engine/render/Overlay2D.h"
#include "engine/ui/CanvasRect.h"

#include <glm/glm.hpp>
#include <vector>

namespace rivulet::engine {

class Canvas;
class GameObject;

struct CanvasElement {
    GameObject* object = nullptr;
    CanvasRect rect;       // canvas units, after the Transform offsets and scales above
    OverlayRect pixels;    // the same on screen
    glm::vec2 scale{1.0f}; // the product of the local scales down to here
    float alpha = 1.0f;    // product of the canvas group alphas
    bool interactable = true;
    bool blocksRaycasts = true;
};

class CanvasLayout {
public:
    CanvasLayout(const Canvas& canvas, glm::vec2 screen);

    const Canvas& GetCanvas() const { return *canvas_; }
    float ScaleFactor() const { return scaleFactor_; }
    const std::vector<CanvasElement>& Elements() const { return elements_; }
    // Null when the object is not a laid-out element of this canvas.
    const CanvasElement* Find(const GameObject* object) const;

private:
    // Maps the unscaled layout of an element's subtree into canvas units.
    struct Frame {
        glm::vec2 scale{1.0f};
        glm::vec2 offset{0.0f};
        glm::vec2 Apply(glm::vec2 point) const { return point * scale + offset; }
    };
    struct Inherited {
        float alpha = 1.0f;
        bool interactable = true;
        bool blocksRaycasts = true;
    };

    void LayOut(GameObject& object, const CanvasRect& parentRect, const Frame& parentFrame,
                Inherited inherited);
    Inherited Apply(const GameObject& object, Inherited inherited) const;

    const Canvas* canvas_;
    glm::vec2 screen_;
    float scaleFactor_;
    std::vector<CanvasElement> elements_;
};

} // namespace rivulet::engine
