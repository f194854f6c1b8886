/*
 * Walks the elements of a CanvasLayout in their order and adds overlay calls, so children go in
 * after the parents they lie on. An element must pass the cheap checks in Paint; its graphic's
 * dynamic type then picks the image or the text path. Both paths take their box from the element's
 * pixel rectangle and their colour from FinalColor. Nothing is kept between calls: a canvas gets a
 * fresh layout that lives just as long as its own painting.
 */
#include "engine/ui/CanvasPainter.h"

#include "engine/core/GameObject.h"
#include "engine/render/Overlay2D.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasLayout.h"
#include "engine/ui/TextWrap.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiText.h"

#include <algorithm>
#include <cmath>

namespace rivulet::engine {
namespace {

glm::vec4 FinalColor(const Graphic& graphic, const CanvasElement& element) {
    glm::vec4 color = graphic.DrawnColor();
    // Alpha is straight, so group fading touches w alone: a graphic at 0.8 under a group product
    // of 0.5 draws at 0.4 with its rgb unchanged.
    color.w *= element.alpha;
    return color;
}

bool IsEmpty(const OverlayRect& rect) {
    // Equal edges count as empty, and so do crossed ones, where max lies below min.
    return rect.max.x <= rect.min.x || rect.max.y <= rect.min.y;
}

// The largest box of the texture part's aspect that fits `rect`, centred in it.
OverlayRect FitAspect(const OverlayRect& rect, const UiImage& image) {
    if (!image.texture) return rect;
    // The abs keeps the size positive for a mirrored part, whose uvMin lies past its uvMax.
    const glm::vec2 part =
        glm::abs(image.uvMax - image.uvMin) *
        glm::vec2(static_cast<float>(image.texture->Width()), static_cast<float>(image.texture->Height()));
    // Keeps the divisions below from dividing by zero.
    if (part.x <= 0.0f || part.y <= 0.0f) return rect;
    const glm::vec2 size = rect.max - rect.min;
    // The smaller ratio fits both axes: a 200x100 part in a 100x100 box gives min(0.5, 1) = 0.5,
    // so 100x50 with 25 left above and below.
    const float scale = std::min(size.x / part.x, size.y / part.y);
    const glm::vec2 fitted = part * scale;
    const glm::vec2 min = rect.min + (size - fitted) * 0.5f;
    return {min, min + fitted};
}

// The x that AddText aligns the lines to, which is a left edge only for Left; it must go with the
// same alignment value.
float TextLeft(TextAlignment alignment, const OverlayRect& rect) {
    switch (alignment) {
    case TextAlignment::Left:
        return rect.min.x;
    case TextAlignment::Center:
        return (rect.min.x + rect.max.x) * 0.5f;
    case TextAlignment::Right:
        return rect.max.x;
    }
    return rect.min.x;
}

float TextTop(VerticalAlignment alignment, const OverlayRect& rect, float blockHeight) {
    switch (alignment) {
    case VerticalAlignment::Top:
        return rect.min.y;
    case VerticalAlignment::Middle:
        // In a box from 100 to 200, a block 40 high starts at (100 + 200 - 40) / 2 = 130. A block
        // higher than the box overhangs both ends equally.
        return (rect.min.y + rect.max.y - blockHeight) * 0.5f;
    case VerticalAlignment::Bottom:
        return rect.max.y - blockHeight;
    }
    return rect.min.y;
}

} // namespace

void CanvasPainter::Paint(const std::vector<Canvas*>& canvases, Overlay2D& overlay, glm::vec2 screen) {
    for (const Canvas* canvas : canvases)
        Paint(CanvasLayout(*canvas, screen), overlay);
}

void CanvasPainter::Paint(const CanvasLayout& layout, Overlay2D& overlay) {
    for (const CanvasElement& element : layout.Elements()) {
        const Graphic* graphic = element.object->GetComponent<Graphic>();
        // The active state needs no test here, as the layout holds active elements only.
        if (!graphic || !graphic->IsEnabled() || IsEmpty(element.pixels)) continue;
        if (FinalColor(*graphic, element).w <= 0.0f) continue;
        if (const auto* image = dynamic_cast<const UiImage*>(graphic))
            PaintImage(*image, element, overlay);
        else if (const auto* text = dynamic_cast<const UiText*>(graphic))
            PaintText(*text, element, layout.ScaleFactor(), overlay);
    }
}

void CanvasPainter::PaintImage(const UiImage& image, const CanvasElement& element, Overlay2D& overlay) {
    const OverlayRect box = image.preserveAspect ? FitAspect(element.pixels, image) : element.pixels;
    OverlayQuad quad;
    quad.min = box.min;
    quad.max = box.max;
    quad.uvMin = image.uvMin;
    quad.uvMax = image.uvMax;
    quad.color = FinalColor(image, element);
    quad.texture = image.texture;
    overlay.AddQuad(quad);
}

void CanvasPainter::PaintText(const UiText& text, const CanvasElement& element, float scaleFactor,
                              Overlay2D& overlay) {
    const std::shared_ptr<const Font> font = text.EffectiveFont();
    if (!font || text.text.empty()) return;
    // Texts scale with their element's height scale, so a pressed button's label shrinks with it.
    const float pixelSize = text.fontSize * scaleFactor * std::abs(element.scale.y);
    // A height scale of zero, as in a fully squashed element, ends here before any measuring.
    if (pixelSize <= 0.0f) return;
    const OverlayRect& box = element.pixels;
    // Width and measure are both in screen pixels, so breaks follow the size really drawn.
    const std::string lines =
        text.wrap ? WrapText(text.text, box.max.x - box.min.x,
                             [&](std::string_view piece) { return font->Measure(piece, pixelSize).x; })
                  : text.text;
    // Measured after wrapping, because the added breaks make the block higher.
    const float blockHeight = font->Measure(lines, pixelSize).y;
    const glm::vec2 anchor{TextLeft(text.alignment, box), TextTop(text.verticalAlignment, box, blockHeight)};
    overlay.AddText(*font, lines, anchor, pixelSize, FinalColor(text, element), text.alignment);
}

} // namespace rivulet::engine
