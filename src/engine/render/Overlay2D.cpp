/*
 * Collects coloured rectangles and laid-out text as one list of quads in the order they were
 * added, and keeps a process-wide pointer to the current overlay.
 */
#include "engine/render/Overlay2D.h"

namespace rivulet::engine {
namespace {

Overlay2D*& CurrentOverlay() {
    static Overlay2D* overlay = nullptr;
    return overlay;
}

} // namespace

Overlay2D* Overlay2D::Current() {
    return CurrentOverlay();
}
// Takes no ownership: the overlay must stay alive while it is current, and null leaves none.
void Overlay2D::SetCurrent(Overlay2D* overlay) {
    CurrentOverlay() = overlay;
}

void Overlay2D::AddRect(OverlayRect rect, glm::vec4 color, std::optional<OverlayRect> clip) {
    OverlayQuad quad;
    quad.min = rect.min;
    quad.max = rect.max;
    quad.color = color;
    quad.clip = clip;
    quads_.push_back(std::move(quad));
}

void Overlay2D::AddText(const Font& font, std::string_view utf8, glm::vec2 topLeft, float pixelSize,
                        glm::vec4 color, TextAlignment alignment, std::optional<OverlayRect> clip) {
    std::vector<GlyphQuad> glyphs;
    font.Layout(utf8, pixelSize, alignment, glyphs);
    for (const GlyphQuad& glyph : glyphs) {
        OverlayQuad quad;
        quad.min = topLeft + glyph.min;
        quad.max = topLeft + glyph.max;
        quad.uvMin = glyph.uvMin;
        quad.uvMax = glyph.uvMax;
        quad.color = color;
        // Set on each glyph's quad, while AddRect leaves texture and uv at their defaults.
        quad.texture = font.Atlas();
        quad.clip = clip;
        quads_.push_back(std::move(quad));
    }
}

} // namespace rivulet::engine
