#include "engine/render/Font.h"
#include "engine/render/TextMesh.h"
#include "engine/render/Utf8.h"

#include <gtest/gtest.h>

namespace rivulet::engine {
namespace {

const Font& DefaultFont() {
    const auto font = Font::Default();
    if (!font) throw std::runtime_error("the default font did not load");
    return *font;
}

TEST(Font, CoversTheGameLanguages) {
    const char* samples[] = {
        "The water reaches the outlet!",           // English
        "Größe, Übung, Straße: „gut“",             // German
        "Niveau réussi, à bientôt, ça va « oui »", // French
        "¡Nivel completado! ¿Año, niño?",          // Spanish
        "Você conseguiu, ação, coração",           // Portuguese
        "Уровень пройден! Ещё раз — ёж",           // Russian
    };
    const Font& font = DefaultFont();
    for (const char* sample : samples)
        for (const char32_t c : DecodeUtf8(sample))
            EXPECT_TRUE(font.HasGlyph(c))
                << "U+" << std::hex << static_cast<uint32_t>(c) << " in \"" << sample << "\"";
}

TEST(Font, MissingGlyphsDrawAsTheReplacement) {
    const Font& font = DefaultFont();
    EXPECT_FALSE(font.HasGlyph(U'水'));
    EXPECT_EQ(font.GetGlyph(U'水').codepoint, ReplacementCharacter);
    std::vector<GlyphQuad> quads;
    font.Layout("水", 20.0f, TextAlignment::Left, quads);
    EXPECT_EQ(quads.size(), 1u);
}

TEST(Font, MeasuresLinesAndAppliesKerning) {
    const Font& font = DefaultFont();
    const float size = 32.0f;
    const glm::vec2 one = font.Measure("Water", size);
    const glm::vec2 two = font.Measure("Water\nWater", size);
    EXPECT_FLOAT_EQ(two.x, one.x);
    EXPECT_FLOAT_EQ(two.y, 2.0f * font.LineHeight(size));
    // Measuring scales with the size asked for, whatever size the atlas was baked at.
    EXPECT_NEAR(font.Measure("Water", 2 * size).x, 2.0f * one.x, 1e-3f);

    const float separate = font.GetGlyph(U'A').advance + font.GetGlyph(U'V').advance;
    const float pair = font.Measure("AV", font.BakedPixelSize()).x;
    EXPECT_LT(font.Kerning(U'A', U'V', font.BakedPixelSize()), 0.0f);
    EXPECT_LT(pair, separate);
}

TEST(Font, LayoutAlignsEachLineOnTheOrigin) {
    const Font& font = DefaultFont();
    const auto extent = [&](TextAlignment alignment) {
        std::vector<GlyphQuad> quads;
        font.Layout("Wide line\nab", 24.0f, alignment, quads);
        glm::vec2 low(1e9f), high(-1e9f);
        for (const GlyphQuad& q : quads) {
            low = glm::min(low, q.min);
            high = glm::max(high, q.max);
        }
        return std::pair{low, high};
    };
    const float width = font.Measure("Wide line", 24.0f).x;
    EXPECT_NEAR(extent(TextAlignment::Left).first.x, 0.0f, 3.0f);
    EXPECT_NEAR(extent(TextAlignment::Right).second.x, 0.0f, 3.0f);
    EXPECT_NEAR(extent(TextAlignment::Center).first.x, -width / 2, 3.0f);
    EXPECT_GT(extent(TextAlignment::Left).first.y, 0.0f) << "glyphs hang below the top of the first line";
}

TEST(Font, AFileThatIsNoFontIsAClearError) {
    auto loaded = Font::FromMemory({'n', 'o', 't', ' ', 'a', ' ', 'f', 'o', 'n', 't'}, "broken.ttf");
    ASSERT_FALSE(loaded);
    EXPECT_NE(loaded.error().message.find("broken.ttf"), std::string::npos);
    auto missing = Font::Load("/nonexistent/font.ttf");
    ASSERT_FALSE(missing);
    EXPECT_NE(missing.error().message.find("/nonexistent/font.ttf"), std::string::npos);
}

} // namespace
} // namespace rivulet::engine
