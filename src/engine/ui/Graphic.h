#pragma once
// Something the overlay draws for a UI element: an image or a text. One per object.
//
// A graphic is drawn while its object is active and the graphic enabled; disabling it
// hides it and takes it out of pointer hit tests. Colours are sRGB with straight alpha;
// the drawn alpha is color.w (alpha) times the alphas of the canvas groups above it.
//
// Pointers: a raycast target catches pointers inside its rectangle (see
// CanvasRaycaster for who then receives them). Images are targets by default, texts
// are not, so a button's label never steals its press.

#include "engine/core/Component.h"

#include <glm/glm.hpp>

namespace rivulet::engine {

class Graphic : public Component {
public:
    glm::vec4 color{1.0f};
    bool raycastTarget = true;

    // Multiplies color when drawn; a button sets it for its pressed or disabled look, so
    // the colour the game sets stays the one it reads back.
    glm::vec4 Tint() const { return tint_; }
    void SetTint(glm::vec4 tint) { tint_ = tint; }
    glm::vec4 DrawnColor() const { return color * tint_; }

private:
    glm::vec4 tint_{1.0f};
};

} // namespace rivulet::engine
