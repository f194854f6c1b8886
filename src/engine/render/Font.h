#pragma once
// A TrueType or OpenType font baked into a glyph atlas (FreeType), for 3D text and the
// overlay. The file is checked before use (FontFace) and every glyph is drawn once at
// load: a damaged font is an error naming the file and the damage, never a crash.
//
// The atlas holds Latin (Basic, Latin-1, Extended-A), Greek, Cyrillic, general
// punctuation and the currency signs, which covers the game's languages (English,
// German, French, Spanish, Portuguese, Russian). A code point outside the atlas draws as
// U+FFFD. The atlas is baked once at `BakedPixelSize()`; every size is drawn from it by
// scaling, so measuring and layout take the size to draw at.
//
// Layout coordinates are pixels with y down. Origin: the top-left corner of the first
// line's box (its top is the ascent above the baseline); lines are split at '\n' and
// spaced by LineHeight. Kerning pairs of the font are applied.

#include "engine/core/Result.h"
#include "engine/render/Texture.h"

#include <filesystem>
#include <glm/glm.hpp>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace rivulet::engine {

enum class TextAlignment { Left, Center, Right };

struct Glyph {
    char32_t codepoint = 0;
    // Box of the glyph's bitmap relative to the pen on the baseline, y down, at the baked size.
    glm::vec2 offsetMin{0.0f};
    glm::vec2 offsetMax{0.0f};
    glm::vec2 uvMin{0.0f}; // atlas coordinates, (0,0) top left
    glm::vec2 uvMax{0.0f};
    float advance = 0; // pen advance at the baked size
};

// One glyph placed by Layout: where to draw (layout pixels) and what part of the atlas.
struct GlyphQuad {
    glm::vec2 min{0.0f};
    glm::vec2 max{0.0f};
    glm::vec2 uvMin{0.0f};
    glm::vec2 uvMax{0.0f};
};

struct BakedGlyph; // a glyph drawn for the atlas, while it is baked

class Font {
public:
    ~Font();
    Font(const Font&) = delete;
    Font& operator=(const Font&) = delete;

    // Reads and bakes a .ttf file. The error names the file and the failing step.
    static Result<std::shared_ptr<Font>> Load(const std::filesystem::path& file,
                                              float bakedPixelSize = 48.0f);
    // Bakes font data already in memory; `name` is what errors call it.
    static Result<std::shared_ptr<Font>> FromMemory(std::vector<unsigned char> ttf, std::string name,
                                                    float bakedPixelSize = 48.0f);
    // The game's font (content/fonts/DejaVuSans.ttf), loaded on first use and shared.
    // When that file is missing or damaged, one error line is logged and the built-in
    // font stands in, so text is drawn whatever happened to the content folder.
    static std::shared_ptr<Font> Default();
    // `file`, or the built-in font with one error line saying why the file was not used.
    static std::shared_ptr<Font> LoadOrBuiltIn(const std::filesystem::path& file);
    // The font compiled into the program (the same face as the shipped one).
    static std::shared_ptr<Font> BuiltIn();

    float BakedPixelSize() const { return bakedSize_; }
    // Atlas: white RGB, coverage in alpha.
    const std::shared_ptr<Texture>& Atlas() const { return atlas_; }

    // Vertical metrics at `pixelSize`; descent is positive (below the baseline).
    float Ascent(float pixelSize) const;
    float Descent(float pixelSize) const;
    float LineHeight(float pixelSize) const;

    // True when the atlas has the code point itself (not the replacement).
    bool HasGlyph(char32_t codepoint) const;
    // The glyph drawn for the code point: its own, or the replacement glyph.
    const Glyph& GetGlyph(char32_t codepoint) const;
    // Extra advance between two code points at `pixelSize` (usually negative or zero).
    float Kerning(char32_t left, char32_t right, float pixelSize) const;

    // Width of the widest line and the height of all lines, at `pixelSize`.
    glm::vec2 Measure(std::string_view utf8, float pixelSize) const;
    // Places the glyphs of `utf8` (see the header comment for coordinates). Each line is
    // aligned on x = 0: starting there (Left), centred on it, or ending there (Right).
    // Spaces and control characters produce no quad. Appends to `out`.
    void Layout(std::string_view utf8, float pixelSize, TextAlignment alignment,
                std::vector<GlyphQuad>& out) const;

private:
    struct Impl;
    Font();

    bool Bake(glm::ivec2 atlasSize, const std::vector<BakedGlyph>& rendered);
    float Advance(char32_t c, float pixelSize) const;
    float LineWidth(const std::u32string& line, float pixelSize) const;

    std::unique_ptr<Impl> impl_;
    float bakedSize_ = 48.0f;
    std::shared_ptr<Texture> atlas_;
    std::unordered_map<char32_t, Glyph> glyphs_;
    Glyph replacement_;
};

} // namespace rivulet::engine
