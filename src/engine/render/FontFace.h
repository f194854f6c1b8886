#pragma once
// A font file opened with the platform's rasteriser (FreeType on the desktop), checked
// before anything trusts it. The table directory must describe a TrueType or OpenType font
// whose every table lies inside the bytes (so a cut or padded file is refused before the
// rasteriser reads a table; FontTables.cpp), the vertical metrics must be sane, and glyphs
// are rendered with every rasteriser error reported. Font bakes its atlas from this; the
// fuzz target drives it on arbitrary bytes.
//
// Scale: glyphs are rendered so that ascent minus descent spans `pixelHeight` pixels.

#include "engine/core/Result.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace rivulet::engine {

struct RenderedGlyph {
    int width = 0; // bitmap size in pixels
    int rows = 0;
    int left = 0;                  // bitmap's left edge right of the pen
    int top = 0;                   // bitmap's top edge above the baseline
    float advance = 0;             // pen advance in pixels, unrounded
    std::vector<uint8_t> coverage; // width * rows, rows from the top
};

class FontFace {
public:
    ~FontFace();
    FontFace(const FontFace&) = delete;
    FontFace& operator=(const FontFace&) = delete;

    // A glyph wider or taller than this many times the pixel height is damage, not design.
    static constexpr int kMaxGlyphExtent = 4;

    // Absent when the table directory is sound; otherwise what is wrong with it.
    static std::optional<std::string> CheckTables(std::span<const unsigned char> bytes);

    // Checks and opens the first font in `bytes`; `name` is what errors call it.
    static Result<std::unique_ptr<FontFace>> Open(std::vector<unsigned char> bytes, std::string name,
                                                  float pixelHeight);

    // Font units to pixels at the pixel height.
    float Scale() const { return scale_; }
    // Font units; descent is negative (below the baseline).
    float Ascent() const { return ascent_; }
    float Descent() const { return descent_; }
    float LineGap() const { return lineGap_; }

    bool HasGlyph(char32_t codepoint) const;
    // The glyph of a code point the font has, or why it cannot be drawn.
    Result<RenderedGlyph> Render(char32_t codepoint) const;
    // Kerning between two code points in font units (0 when the font has none).
    float KerningUnits(char32_t left, char32_t right) const;

private:
    struct Impl;
    explicit FontFace(std::unique_ptr<Impl> impl);

    std::unique_ptr<Impl> impl_;
    float scale_ = 1.0f;
    float ascent_ = 0;
    float descent_ = 0;
    float lineGap_ = 0;
};

} // namespace rivulet::engine
