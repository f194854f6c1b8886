// FontFace over stb_truetype: the browser build's rasteriser (Debian ships FreeType only
// for the desktop). The same checks come first (FontTables.cpp); stb_truetype then reads
// the same tables FreeType does, and glyphs come out at the same scale, unhinted.

#include "engine/render/FontFace.h"

#define STB_TRUETYPE_IMPLEMENTATION
#define STBTT_STATIC
#include <stb_truetype.h>

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace rivulet::engine {
namespace {

// Pads to at least four hex digits: 0x41 gives U+0041, 0x1F600 gives U+1F600.
std::string CodepointText(char32_t codepoint) {
    char text[16];
    std::snprintf(text, sizeof text, "U+%04X", static_cast<unsigned>(codepoint));
    return text;
}

} // namespace

// font keeps a pointer into bytes, so bytes must be in place before stbtt_InitFont and must not be
// resized or replaced afterwards.
struct FontFace::Impl {
    std::vector<unsigned char> bytes; // stb_truetype reads from these for the face's life
    stbtt_fontinfo font{};
};

FontFace::FontFace(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
// Defaulted here rather than where Impl is only declared, because unique_ptr needs the complete
// type to delete it.
FontFace::~FontFace() = default;

Result<std::unique_ptr<FontFace>> FontFace::Open(std::vector<unsigned char> bytes, std::string name,
                                                 float pixelHeight) {
    // Must come before any stb_truetype call: the library follows the offsets it finds in the
    // tables with little range checking of its own.
    if (const std::optional<std::string> problem = CheckTables(bytes))
        return Error{name + ": the font is damaged: " + *problem};
    auto impl = std::make_unique<Impl>();
    impl->bytes = std::move(bytes);
    // Index 0 picks the first font of a collection, or the only one of a plain file; a negative
    // offset means the bytes are not a font it knows.
    const int offset = stbtt_GetFontOffsetForIndex(impl->bytes.data(), 0);
    if (offset < 0 || !stbtt_InitFont(&impl->font, impl->bytes.data(), offset))
        return Error{name + ": the font is damaged: its tables cannot be read"};
    int ascent = 0, descent = 0, lineGap = 0;
    stbtt_GetFontVMetrics(&impl->font, &ascent, &descent, &lineGap);
    // One unit's pixels at one pixel an em: infinite or zero when the em size is damaged.
    const float perEm = stbtt_ScaleForMappingEmToPixels(&impl->font, 1.0f);
    // With ascent above zero and descent at or below it, ascent - descent is positive, so the
    // division for scale_ below cannot be by zero. perEm serves only this check.
    if (!std::isfinite(perEm) || !(perEm > 0.0f) || ascent <= 0 || descent > 0)
        return Error{name + ": the font's vertical metrics are damaged (ascent " + std::to_string(ascent) +
                     ", descent " + std::to_string(descent) + ")"};

    std::unique_ptr<FontFace> opened(new FontFace(std::move(impl)));
    opened->ascent_ = static_cast<float>(ascent);
    opened->descent_ = static_cast<float>(descent);
    opened->lineGap_ = std::max(0.0f, static_cast<float>(lineGap));
    // pixelHeight spans ascent to descent, without the line gap. With ascent 800, descent -200 and
    // a height of 32, the scale is 32 / 1000 = 0.032, and an advance of 500 units becomes 16
    // pixels.
    opened->scale_ = pixelHeight / static_cast<float>(ascent - descent);
    return opened;
}

bool FontFace::HasGlyph(char32_t codepoint) const {
    return stbtt_FindGlyphIndex(&impl_->font, static_cast<int>(codepoint)) != 0;
}

Result<RenderedGlyph> FontFace::Render(char32_t codepoint) const {
    const stbtt_fontinfo& font = impl_->font;
    const int index = stbtt_FindGlyphIndex(&font, static_cast<int>(codepoint));
    if (index == 0) return Error{"the font has no glyph for " + CodepointText(codepoint)};
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    stbtt_GetGlyphBitmapBox(&font, index, scale_, scale_, &x0, &y0, &x1, &y1);
    const float pixelHeight = scale_ * (ascent_ - descent_);
    const auto limit = static_cast<int>(kMaxGlyphExtent * pixelHeight);
    // Checked before coverage is sized: an oversized box would ask for a huge buffer, and a
    // negative extent would turn into an enormous size_t.
    if (x1 - x0 > limit || y1 - y0 > limit || x1 < x0 || y1 < y0)
        return Error{"the glyph of " + CodepointText(codepoint) + " is " + std::to_string(x1 - x0) + " x " +
                     std::to_string(y1 - y0) + " pixels, far larger than the font's size"};

    RenderedGlyph glyph;
    glyph.width = x1 - x0;
    glyph.rows = y1 - y0;
    glyph.left = x0;
    // The box's y grows downwards from the baseline, so a glyph reaching 12 pixels above it has y0
    // = -12 and top = 12.
    glyph.top = -y0;
    int advance = 0, bearing = 0;
    stbtt_GetGlyphHMetrics(&font, index, &advance, &bearing);
    glyph.advance = static_cast<float>(advance) * scale_;
    glyph.coverage.resize(static_cast<size_t>(glyph.width) * static_cast<size_t>(glyph.rows));
    // A space has an empty box: it keeps its advance but has no pixels to draw. Otherwise rows are
    // packed, one byte a pixel, with the width as stride.
    if (!glyph.coverage.empty())
        stbtt_MakeGlyphBitmap(&font, glyph.coverage.data(), glyph.width, glyph.rows, glyph.width, scale_,
                              scale_, index);
    return glyph;
}

// The result is in unscaled font units, unlike the advance from Render; it is 0 when the font has
// no kerning for the pair.
float FontFace::KerningUnits(char32_t left, char32_t right) const {
    return static_cast<float>(
        stbtt_GetCodepointKernAdvance(&impl_->font, static_cast<int>(left), static_cast<int>(right)));
}

} // namespace rivulet::engine
