#pragma once
// Turns laid-out canvases into overlay quads: the drawing half of the UI, kept apart from
// the widgets so that their layout and behaviour run headless without it.
//
// Per element with an enabled graphic, in drawing order: an image becomes one quad
// (textured or plain), a text one quad per glyph through its font. Elements whose drawn
// alpha is zero, or whose rectangle is empty, add nothing.

#include <glm/glm.hpp>
#include <vector>

namespace rivulet::engine {

class Canvas;
class CanvasLayout;
class Overlay2D;
class UiImage;
class UiText;
struct CanvasElement;

class CanvasPainter {
public:
    // Paints `canvases` bottom first (Canvas::InDrawOrder) on a screen of `screen` pixels.
    static void Paint(const std::vector<Canvas*>& canvases, Overlay2D& overlay, glm::vec2 screen);
    static void Paint(const CanvasLayout& layout, Overlay2D& overlay);

private:
    static void PaintImage(const UiImage& image, const CanvasElement& element, Overlay2D& overlay);
    static void PaintText(const UiText& text, const CanvasElement& element, float scaleFactor,
                          Overlay2D& overlay);
};

} // namespace rivulet::engine
