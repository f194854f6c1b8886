/*
 * Turns a font's bytes into one coverage atlas and a table of glyph boxes, then measures and
 * places text from that table. Load, Default and BuiltIn all lead to FromMemory, which opens the
 * face, renders the baked ranges once and packs them into the first atlas size that holds them.
 * Glyph boxes and advances are kept in pixels at the baked size, vertical metrics and kerning in
 * font units, so each query scales its own kind of value to the size asked for. Measure and Layout
 * split lines and advance the pen through the same helpers, so their widths agree.
 */
#include "engine/render/Font.h"

#include "engine/core/ContentFolder.h"
#include "engine/core/FileRead.h"
#include "engine/core/Log.h"
#include "engine/render/BuiltinFont.h"
#include "engine/render/FontFace.h"
#include "engine/render/Utf8.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <stb_rect_pack.h>

namespace rivulet::engine {
namespace {

struct CodepointRange {
    char32_t first;
    char32_t last; // inclusive
};

// What the game's languages need, plus the common typographic signs translators use.
constexpr std::array<CodepointRange, 9> BakedRanges{{
    {0x0020, 0x007E}, // Basic Latin
    {0x00A0, 0x017F}, // Latin-1 Supplement, Latin Extended-A
    {0x0370, 0x03FF}, // Greek (Cyrillic texts borrow a few of its signs)
    {0x0400, 0x04FF}, // Cyrillic
    {0x2010, 0x205E}, // General Punctuation: dashes, quotes, ellipsis
    {0x20A0, 0x20BF}, // Currency signs
    {0x2116, 0x2116}, // Numero sign
    {0x2122, 0x2122}, // Trade mark sign
    {0xFFFD, 0xFFFD}, // the replacement for everything else
}};

// Tried in order until every glyph fits.
constexpr std::array<glm::ivec2, 4> AtlasSizes{{{1024, 1024}, {2048, 1024}, {2048, 2048}, {4096, 4096}}};
// Added to each glyph's packed width and height. Half lies left and above, half right and below,
// so the pixels of two neighbours stay at least 2 apart.
constexpr int GlyphPadding = 2;
// Fonts for the game's languages are well under a megabyte; a file this large is not one.
constexpr std::uintmax_t kMaxFontBytes = 32u << 20;

Result<std::vector<unsigned char>> ReadFile(const std::filesystem::path& file) {
    const FileRead read = FileRead::Of(file, kMaxFontBytes, "a font file");
    if (!read.ok()) return Error{read.Problem()};
    if (read.bytes.empty()) return Error{file.string() + ": the font file is empty"};
    return std::vector<unsigned char>(read.bytes.begin(), read.bytes.end());
}

} // namespace

// Font.h declares this type for Bake's signature, so it must stay outside the unnamed namespaces;
// inside one it would be a different type.
struct BakedGlyph {
    char32_t codepoint;
    RenderedGlyph rendered;
};

namespace {

// Every glyph of the baked ranges the font has; the first that cannot be drawn fails the
// whole font, so a damaged file never shows half its letters.
Result<std::vector<BakedGlyph>> RenderAll(const FontFace& face, const std::string& name) {
    std::vector<BakedGlyph> glyphs;
    for (const CodepointRange& range : BakedRanges) {
        for (char32_t codepoint = range.first; codepoint <= range.last; ++codepoint) {
            // A code point the font lacks is skipped rather than treated as damage; GetGlyph later
            // answers it with the replacement.
            if (!face.HasGlyph(codepoint)) continue;
            Result<RenderedGlyph> rendered = face.Render(codepoint);
            if (!rendered) return Error{name + ": the font is damaged: " + rendered.error().message};
            glyphs.push_back({codepoint, std::move(rendered).value()});
        }
    }
    return glyphs;
}

} // namespace

struct Font::Impl {
    std::unique_ptr<FontFace> face;
    float scaleAtBaked = 1.0f; // font units to pixels at the baked size
    float ascent = 0;          // font units
    float descent = 0;         // font units, negative below the baseline
    float lineGap = 0;
};

// Impl is complete only from here on, so the constructor and destructor are defined here, where
// unique_ptr can create and delete it.
Font::Font() : impl_(std::make_unique<Impl>()) {}
Font::~Font() = default;

Result<std::shared_ptr<Font>> Font::Load(const std::filesystem::path& file, float bakedPixelSize) {
    auto bytes = ReadFile(file);
    if (!bytes) return bytes.error();
    return FromMemory(std::move(bytes).value(), file.string(), bakedPixelSize);
}

Result<std::shared_ptr<Font>> Font::FromMemory(std::vector<unsigned char> ttf, std::string name,
                                               float bakedPixelSize) {
    // The negated range test also refuses NaN, which fails both comparisons. The metrics and
    // layout divide by this size later.
    if (!(bakedPixelSize >= 4.0f && bakedPixelSize <= 256.0f))
        return Error{name + ": baked pixel size must be between 4 and 256"};
    Result<std::unique_ptr<FontFace>> face = FontFace::Open(std::move(ttf), name, bakedPixelSize);
    if (!face) return face.error();
    // The constructor is private, so make_shared could not call it.
    std::shared_ptr<Font> font(new Font());
    Impl& impl = *font->impl_;
    impl.face = std::move(face).value();
    font->bakedSize_ = bakedPixelSize;
    impl.scaleAtBaked = impl.face->Scale();
    impl.ascent = impl.face->Ascent();
    impl.descent = impl.face->Descent();
    impl.lineGap = impl.face->LineGap();

    // Rendering does not depend on the atlas size, so it happens once and a failed Bake costs only
    // another packing attempt.
    Result<std::vector<BakedGlyph>> glyphs = RenderAll(*impl.face, name);
    if (!glyphs) return glyphs.error();
    for (const glm::ivec2 size : AtlasSizes) {
        if (font->Bake(size, glyphs.value())) {
            if (!font->HasGlyph(ReplacementCharacter) && !font->HasGlyph(U'?'))
                return Error{name + ": the font has neither U+FFFD nor '?' to stand in for missing glyphs"};
            // Copied only after Bake succeeded, because the glyph carries atlas coordinates. The
            // check above guarantees one of the two is present, so at() finds it.
            font->replacement_ =
                font->glyphs_.at(font->HasGlyph(ReplacementCharacter) ? ReplacementCharacter : U'?');
            return font;
        }
    }
    return Error{name + ": the glyphs do not fit a 4096 x 4096 atlas at this size"};
}

// Fills the atlas and the glyph table for one atlas size. It returns false before changing any
// member, so the caller can go on to the next size.
bool Font::Bake(glm::ivec2 atlasSize, const std::vector<BakedGlyph>& rendered) {
    std::vector<stbrp_rect> rects(rendered.size());
    for (size_t i = 0; i < rendered.size(); ++i) {
        rects[i].id = static_cast<int>(i);
        rects[i].w = rendered[i].rendered.width + GlyphPadding;
        rects[i].h = rendered[i].rendered.rows + GlyphPadding;
    }
    // With at least as many nodes as the atlas has columns, stb_rect_pack need not round widths up
    // to coarser steps.
    std::vector<stbrp_node> nodes(static_cast<size_t>(atlasSize.x));
    stbrp_context context;
    stbrp_init_target(&context, atlasSize.x, atlasSize.y, nodes.data(), static_cast<int>(nodes.size()));
    if (!stbrp_pack_rects(&context, rects.data(), static_cast<int>(rects.size()))) return false;

    const size_t width = static_cast<size_t>(atlasSize.x);
    // Coverage alone: the atlas is white wherever it is drawn.
    std::vector<uint8_t> alpha(width * static_cast<size_t>(atlasSize.y), 0);
    glyphs_.clear();
    const glm::vec2 atlasExtent(atlasSize);
    for (const stbrp_rect& rect : rects) {
        const BakedGlyph& baked = rendered[static_cast<size_t>(rect.id)];
        const RenderedGlyph& bitmap = baked.rendered;
        // The padding goes before the glyph, so neighbours never bleed into its edges.
        const int x0 = rect.x + GlyphPadding / 2;
        const int y0 = rect.y + GlyphPadding / 2;
        for (int row = 0; row < bitmap.rows; ++row)
            for (int column = 0; column < bitmap.width; ++column)
                alpha[(static_cast<size_t>(y0 + row) * width) + static_cast<size_t>(x0 + column)] =
                    bitmap.coverage[static_cast<size_t>(row) * static_cast<size_t>(bitmap.width) +
                                    static_cast<size_t>(column)];
        Glyph glyph;
        glyph.codepoint = baked.codepoint;
        // FreeType counts top upward from the baseline while boxes here have y down, hence the
        // minus: left 2, top 30, width 20 and 32 rows give a box from (2, -30) to (22, 2).
        glyph.offsetMin = {static_cast<float>(bitmap.left), static_cast<float>(-bitmap.top)};
        glyph.offsetMax = glyph.offsetMin + glm::vec2(bitmap.width, bitmap.rows);
        glyph.uvMin = glm::vec2(x0, y0) / atlasExtent;
        glyph.uvMax = glm::vec2(x0 + bitmap.width, y0 + bitmap.rows) / atlasExtent;
        glyph.advance = bitmap.advance;
        glyphs_.emplace(baked.codepoint, glyph);
    }
    atlas_ = std::make_shared<Texture>(atlasSize.x, atlasSize.y, std::move(alpha), TextureFormat::Alpha8);
    atlas_->SetFilter(TextureFilter::Trilinear);
    return true;
}

std::shared_ptr<Font> Font::Default() {
    // Runs on the first call only. Whatever font that call got is kept, so a file replaced later
    // is not read again.
    static const std::shared_ptr<Font> font = [] {
        const std::filesystem::path file = ContentFolder::Path() / "fonts" / "DejaVuSans.ttf";
        return LoadOrBuiltIn(file);
    }();
    return font;
}

std::shared_ptr<Font> Font::LoadOrBuiltIn(const std::filesystem::path& file) {
    auto loaded = Load(file);
    if (loaded) return loaded.value();
    Log::Error("Font: " + loaded.error().message + "; drawing text with the built-in font instead");
    return BuiltIn();
}

std::shared_ptr<Font> Font::BuiltIn() {
    // A failure is logged once and kept as well: later calls return the same null pointer, which
    // LoadOrBuiltIn and Default then pass on.
    static const std::shared_ptr<Font> font = [] {
        const std::span<const unsigned char> bytes = BuiltinFontBytes();
        auto loaded = FromMemory(std::vector<unsigned char>(bytes.begin(), bytes.end()), "the built-in font");
        if (!loaded) {
            Log::Error("Font: " + loaded.error().message);
            return std::shared_ptr<Font>();
        }
        return loaded.value();
    }();
    return font;
}

// Font units become baked pixels, then pixels at the requested size: 1900 units at scale 0.02 are
// 38 pixels at a baked size of 48, and 19 at size 24.
float Font::Ascent(float pixelSize) const {
    return impl_->ascent * impl_->scaleAtBaked * pixelSize / bakedSize_;
}

float Font::Descent(float pixelSize) const {
    return -impl_->descent * impl_->scaleAtBaked * pixelSize / bakedSize_;
}

float Font::LineHeight(float pixelSize) const {
    return (impl_->ascent - impl_->descent + impl_->lineGap) * impl_->scaleAtBaked * pixelSize / bakedSize_;
}

bool Font::HasGlyph(char32_t codepoint) const {
    return glyphs_.contains(codepoint);
}

// The reference points into this font, so it must not outlive it.
const Glyph& Font::GetGlyph(char32_t codepoint) const {
    const auto found = glyphs_.find(codepoint);
    return found != glyphs_.end() ? found->second : replacement_;
}

float Font::Kerning(char32_t left, char32_t right, float pixelSize) const {
    return impl_->face->KerningUnits(left, right) * impl_->scaleAtBaked * pixelSize / bakedSize_;
}

namespace {

// Starts with one line, so empty text still counts as one and a trailing '\n' adds an empty one.
// Dropping '\r' makes "\r\n" a single break; a lone '\r' breaks nothing.
std::vector<std::u32string> SplitLines(std::string_view utf8) {
    std::vector<std::u32string> lines(1);
    for (const char32_t c : DecodeUtf8(utf8)) {
        if (c == U'\n')
            lines.emplace_back();
        else if (c != U'\r')
            lines.back().push_back(c);
    }
    return lines;
}

bool DrawsNothing(char32_t c) {
    return c < 0x20 || c == 0x7F || (c >= 0x80 && c < 0xA0);
}

} // namespace

float Font::Advance(char32_t c, float pixelSize) const {
    const float scale = pixelSize / bakedSize_;
    // Must come before the DrawsNothing test, which also matches a tab and would give it no width.
    // A tab is a fixed four spaces wide, not a jump to a column.
    if (c == U'\t') return 4.0f * GetGlyph(U' ').advance * scale;
    if (DrawsNothing(c)) return 0.0f;
    return GetGlyph(c).advance * scale;
}

// Kerning is added between neighbours only, not after the last character. Layout moves its pen by
// the same sums, and alignment relies on that.
float Font::LineWidth(const std::u32string& line, float pixelSize) const {
    float width = 0;
    for (size_t i = 0; i < line.size(); ++i) {
        width += Advance(line[i], pixelSize);
        if (i + 1 < line.size()) width += Kerning(line[i], line[i + 1], pixelSize);
    }
    return width;
}

glm::vec2 Font::Measure(std::string_view utf8, float pixelSize) const {
    const std::vector<std::u32string> lines = SplitLines(utf8);
    float widest = 0;
    for (const auto& line : lines)
        widest = std::max(widest, LineWidth(line, pixelSize));
    return {widest, LineHeight(pixelSize) * static_cast<float>(lines.size())};
}

void Font::Layout(std::string_view utf8, float pixelSize, TextAlignment alignment,
                  std::vector<GlyphQuad>& out) const {
    const float scale = pixelSize / bakedSize_;
    const std::vector<std::u32string> lines = SplitLines(utf8);
    float baseline = Ascent(pixelSize);
    for (const auto& line : lines) {
        const float width = LineWidth(line, pixelSize);
        // Each line starts from its own width: one 30 pixels wide begins at 0, -15 or -30.
        float pen = alignment == TextAlignment::Left     ? 0.0f
                    : alignment == TextAlignment::Center ? -width * 0.5f
                                                         : -width;
        for (size_t i = 0; i < line.size(); ++i) {
            const char32_t c = line[i];
            if (!DrawsNothing(c) && c != U' ') {
                const Glyph& glyph = GetGlyph(c);
                // Glyphs with an empty box get no quad, but the pen still advances past them
                // below.
                if (glyph.offsetMax.x > glyph.offsetMin.x && glyph.offsetMax.y > glyph.offsetMin.y) {
                    GlyphQuad quad;
                    // With a baked size of 48 and text at 24 the scale is 0.5, so a box from (2,
                    // -30) to (22, 2) at pen 100 and baseline 19 lands on (101, 4) to (111, 20).
                    quad.min = glm::vec2(pen, baseline) + glyph.offsetMin * scale;
                    quad.max = glm::vec2(pen, baseline) + glyph.offsetMax * scale;
                    quad.uvMin = glyph.uvMin;
                    quad.uvMax = glyph.uvMax;
                    out.push_back(quad);
                }
            }
            pen += Advance(c, pixelSize);
            if (i + 1 < line.size()) pen += Kerning(c, line[i + 1], pixelSize);
        }
        baseline += LineHeight(pixelSize);
    }
}

} // namespace rivulet::engine
