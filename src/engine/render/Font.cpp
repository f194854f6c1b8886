#include "engine/render/Font.h"

#include "engine/core/Log.h"
#include "engine/render/Utf8.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <fstream>
#include <iterator>
#include <stb_rect_pack.h>
#include <stb_truetype.h>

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
constexpr int GlyphPadding = 2;

Result<std::vector<unsigned char>> ReadFile(const std::filesystem::path& file) {
    std::ifstream stream(file, std::ios::binary);
    if (!stream) return Error{file.string() + ": cannot open the font file"};
    std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(stream)),
                                     std::istreambuf_iterator<char>());
    if (bytes.empty()) return Error{file.string() + ": the font file is empty"};
    return bytes;
}

} // namespace

struct Font::Impl {
    std::vector<unsigned char> ttf;
    stbtt_fontinfo info{};
    float scaleAtBaked = 1.0f; // font units to pixels at the baked size
    float ascent = 0;          // font units
    float descent = 0;         // font units, negative below the baseline
    float lineGap = 0;
};

Font::Font() : impl_(std::make_unique<Impl>()) {}
Font::~Font() = default;

Result<std::shared_ptr<Font>> Font::Load(const std::filesystem::path& file, float bakedPixelSize) {
    auto bytes = ReadFile(file);
    if (!bytes) return bytes.error();
    return FromMemory(std::move(bytes).value(), file.string(), bakedPixelSize);
}

Result<std::shared_ptr<Font>> Font::FromMemory(std::vector<unsigned char> ttf, std::string name,
                                               float bakedPixelSize) {
    if (!(bakedPixelSize >= 4.0f && bakedPixelSize <= 256.0f))
        return Error{name + ": baked pixel size must be between 4 and 256"};
    std::shared_ptr<Font> font(new Font());
    Impl& impl = *font->impl_;
    impl.ttf = std::move(ttf);
    const int offset = stbtt_GetFontOffsetForIndex(impl.ttf.data(), 0);
    if (offset < 0 || !stbtt_InitFont(&impl.info, impl.ttf.data(), offset))
        return Error{name + ": not a TrueType font"};

    font->bakedSize_ = bakedPixelSize;
    impl.scaleAtBaked = stbtt_ScaleForPixelHeight(&impl.info, bakedPixelSize);
    int ascent = 0;
    int descent = 0;
    int lineGap = 0;
    stbtt_GetFontVMetrics(&impl.info, &ascent, &descent, &lineGap);
    impl.ascent = static_cast<float>(ascent);
    impl.descent = static_cast<float>(descent);
    impl.lineGap = static_cast<float>(lineGap);

    for (const glm::ivec2 size : AtlasSizes) {
        if (font->Bake(size)) {
            if (!font->HasGlyph(ReplacementCharacter) && !font->HasGlyph(U'?'))
                return Error{name + ": the font has neither U+FFFD nor '?' to stand in for missing glyphs"};
            font->replacement_ =
                font->glyphs_.at(font->HasGlyph(ReplacementCharacter) ? ReplacementCharacter : U'?');
            return font;
        }
    }
    return Error{name + ": the glyphs do not fit a 4096 x 4096 atlas at this size"};
}

bool Font::Bake(glm::ivec2 atlasSize) {
    std::vector<unsigned char> coverage(static_cast<size_t>(atlasSize.x) * static_cast<size_t>(atlasSize.y));
    stbtt_pack_context context;
    if (!stbtt_PackBegin(&context, coverage.data(), atlasSize.x, atlasSize.y, 0, GlyphPadding, nullptr))
        return false;

    std::vector<std::vector<stbtt_packedchar>> packed(BakedRanges.size());
    std::vector<stbtt_pack_range> ranges(BakedRanges.size());
    for (size_t i = 0; i < BakedRanges.size(); ++i) {
        packed[i].resize(BakedRanges[i].last - BakedRanges[i].first + 1);
        ranges[i].font_size = bakedSize_;
        ranges[i].first_unicode_codepoint_in_range = static_cast<int>(BakedRanges[i].first);
        ranges[i].num_chars = static_cast<int>(packed[i].size());
        ranges[i].chardata_for_range = packed[i].data();
    }
    const bool fitted = stbtt_PackFontRanges(&context, impl_->ttf.data(), 0, ranges.data(),
                                             static_cast<int>(ranges.size())) != 0;
    stbtt_PackEnd(&context);
    if (!fitted) return false;

    glyphs_.clear();
    const glm::vec2 atlasExtent(atlasSize);
    for (size_t i = 0; i < BakedRanges.size(); ++i) {
        for (size_t k = 0; k < packed[i].size(); ++k) {
            const char32_t codepoint = BakedRanges[i].first + static_cast<char32_t>(k);
            // The packer draws the font's empty box for code points it lacks; those must
            // fall back to the replacement instead.
            if (stbtt_FindGlyphIndex(&impl_->info, static_cast<int>(codepoint)) == 0) continue;
            const stbtt_packedchar& c = packed[i][k];
            Glyph glyph;
            glyph.codepoint = codepoint;
            glyph.offsetMin = {c.xoff, c.yoff};
            glyph.offsetMax = {c.xoff2, c.yoff2};
            glyph.uvMin = glm::vec2(c.x0, c.y0) / atlasExtent;
            glyph.uvMax = glm::vec2(c.x1, c.y1) / atlasExtent;
            glyph.advance = c.xadvance;
            glyphs_.emplace(codepoint, glyph);
        }
    }

    std::vector<uint8_t> rgba(coverage.size() * 4);
    for (size_t p = 0; p < coverage.size(); ++p) {
        rgba[p * 4 + 0] = 255;
        rgba[p * 4 + 1] = 255;
        rgba[p * 4 + 2] = 255;
        rgba[p * 4 + 3] = coverage[p];
    }
    atlas_ = std::make_shared<Texture>(atlasSize.x, atlasSize.y, std::move(rgba));
    atlas_->SetFilter(TextureFilter::Trilinear);
    return true;
}

std::shared_ptr<Font> Font::Default() {
    static const std::shared_ptr<Font> font = [] {
        const std::filesystem::path file =
            std::filesystem::path(RIVULET_CONTENT_DIR) / "fonts" / "DejaVuSans.ttf";
        auto loaded = Load(file);
        if (!loaded) {
            Log::Error("Font: " + loaded.error().message);
            return std::shared_ptr<Font>();
        }
        return loaded.value();
    }();
    return font;
}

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

const Glyph& Font::GetGlyph(char32_t codepoint) const {
    const auto found = glyphs_.find(codepoint);
    return found != glyphs_.end() ? found->second : replacement_;
}

float Font::Kerning(char32_t left, char32_t right, float pixelSize) const {
    const int units =
        stbtt_GetCodepointKernAdvance(&impl_->info, static_cast<int>(left), static_cast<int>(right));
    return static_cast<float>(units) * impl_->scaleAtBaked * pixelSize / bakedSize_;
}

namespace {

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
    if (c == U'\t') return 4.0f * GetGlyph(U' ').advance * scale;
    if (DrawsNothing(c)) return 0.0f;
    return GetGlyph(c).advance * scale;
}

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
        float pen = alignment == TextAlignment::Left     ? 0.0f
                    : alignment == TextAlignment::Center ? -width * 0.5f
                                                         : -width;
        for (size_t i = 0; i < line.size(); ++i) {
            const char32_t c = line[i];
            if (!DrawsNothing(c) && c != U' ') {
                const Glyph& glyph = GetGlyph(c);
                if (glyph.offsetMax.x > glyph.offsetMin.x && glyph.offsetMax.y > glyph.offsetMin.y) {
                    GlyphQuad quad;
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
