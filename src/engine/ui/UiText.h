#pragma once
// A text on the overlay, laid out inside the element's rectangle: lines break at '\n'
// and, with wrap on, between words where a line would be wider than the rectangle (a
// single word wider than the rectangle stays whole on its line). Lines align left,
// centre or right, and the block sits at the top, middle or bottom.
// Texts are not raycast targets unless told.

#include "engine/render/Font.h"
#include "engine/ui/Graphic.h"

#include <memory>
#include <string>

namespace rivulet::engine {

enum class VerticalAlignment { Top, Middle, Bottom };

class UiText : public Graphic {
public:
    UiText() { raycastTarget = false; }

    std::string text; // UTF-8
    // Null: the game's font (Font::Default()).
    std::shared_ptr<const Font> font;
    // Height of a line's em box in canvas units.
    float fontSize = 32.0f;
    TextAlignment alignment = TextAlignment::Left;
    VerticalAlignment verticalAlignment = VerticalAlignment::Top;
    bool wrap = true;

    // The font drawn with: `font`, else the default; null when neither is available.
    std::shared_ptr<const Font> EffectiveFont() const;
};

} // namespace rivulet::engine
