/*
 * Tests the font from its bytes to laid-out text: which characters it has, how lines are measured
 * and aligned, and how missing or damaged files are refused. Text tests use the default font,
 * while the damage tests cut the built-in font's bytes short and pass them to the table check, the
 * loader and the fallback. Loading reports failure as an error value whose message names the
 * source, so the tests look for that name as well as for the refusal.
 */
#include "engine/render/Font.h"

#include "engine/core/AtomicFile.h"
#include "engine/core/Log.h"
#include "engine/render/BuiltinFont.h"
#include "engine/render/FontFace.h"
#include "engine/render/TextMesh.h"
#include "engine/render/Utf8.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <unistd.h>

namespace rivulet::engine {
namespace {

const Font& DefaultFont() {
    const auto font = Font::Default();
    // Throws because the fatal gtest assertions work only in functions that return void; gtest
    // reports the exception as a failure of the calling test.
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

// GetGlyph() hands back the replacement's glyph, which its codepoint gives away. The character
// takes three bytes in UTF-8 but must give one quad, not three.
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
    // The width of a text is that of its widest line, not the sum of its lines.
    EXPECT_FLOAT_EQ(two.x, one.x);
    EXPECT_FLOAT_EQ(two.y, 2.0f * font.LineHeight(size));
    // Measuring scales with the size asked for, whatever size the atlas was baked at.
    EXPECT_NEAR(font.Measure("Water", 2 * size).x, 2.0f * one.x, 1e-3f);

    const float separate = font.GetGlyph(U'A').advance + font.GetGlyph(U'V').advance;
    // Measured at the baked size because the glyph advances above are in that size; at another
    // size the two widths could not be compared.
    const float pair = font.Measure("AV", font.BakedPixelSize()).x;
    EXPECT_LT(font.Kerning(U'A', U'V', font.BakedPixelSize()), 0.0f);
    EXPECT_LT(pair, separate);
}

TEST(Font, LayoutAlignsEachLineOnTheOrigin) {
    const Font& font = DefaultFont();
    // Returns the box around all quads of a text. The corners start far outside any layout, so the
    // first quad replaces them.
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
    // The wide line decides these edges: it starts at 0, ends at 0 or is split evenly around 0.
    // Quads need not begin or end exactly where the advances do, hence the 3 pixels.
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

// The table directory's offsets and lengths, to cut the file just inside and outside each.
std::vector<size_t> TableBoundaries(std::span<const unsigned char> font) {
    // Reads a big-endian 32-bit number. Each byte is widened before its shift, as a byte of 128 or
    // more moved up by 24 bits would not fit an int.
    const auto u32 = [&](size_t at) {
        return (size_t{font[at]} << 24) | (size_t{font[at + 1]} << 16) | (size_t{font[at + 2]} << 8) |
               font[at + 3];
    };
    std::vector<size_t> cuts;
    // A font file begins with a 12-byte header that holds the table count at byte 4. Records of 16
    // bytes follow, with a table's offset at byte 8 and its length at byte 12: record 2 starts at
    // 44, so its offset is read at 52.
    const size_t tables = (size_t{font[4]} << 8) | font[5];
    for (size_t i = 0; i < tables; ++i) {
        const size_t offset = u32(12 + 16 * i + 8);
        for (const size_t edge : {offset, offset + u32(12 + 16 * i + 12)})
            for (const size_t cut : {edge - 1, edge, edge + 1})
                if (cut < font.size()) cuts.push_back(cut);
    }
    return cuts;
}

TEST(Font, EveryTruncationOfTheFontIsRefusedWithoutACrash) {
    const std::span<const unsigned char> font = BuiltinFontBytes();
    ASSERT_GT(font.size(), 100000u);
    // CheckTables() returns something true when it finds a problem, so false here means that the
    // font passed.
    ASSERT_FALSE(FontFace::CheckTables(font)) << "the whole file is a sound font";
    // The directory check sees every cut: each table must end inside the file.
    for (size_t length = 0; length < font.size(); ++length)
        ASSERT_TRUE(FontFace::CheckTables(font.first(length))) << "a cut to " << length << " bytes passed";

    // The loader itself, on cuts through the directory, at each table's edges and across
    // the file, down to the size the game once crashed on.
    std::vector<size_t> cuts = TableBoundaries(font);
    // Covers the header and the directory byte by byte: 400 bytes have room for 24 table records.
    for (size_t length = 0; length < 400; ++length)
        cuts.push_back(length);
    // Samples the rest of the file at wide steps, as running the full loader at each length would
    // cost far more than the table check above.
    for (size_t length = 0; length < font.size(); length += 7919)
        cuts.push_back(length);
    cuts.push_back(300000);
    for (const size_t length : cuts) {
        auto loaded =
            Font::FromMemory({font.begin(), font.begin() + static_cast<ptrdiff_t>(length)}, "cut.ttf");
        ASSERT_FALSE(loaded) << length << " bytes";
        // Searching backwards from position 0 can match only at the start, so this asks whether
        // the message begins with the given name.
        EXPECT_EQ(loaded.error().message.rfind("cut.ttf: ", 0), 0u) << loaded.error().message;
    }
    // The same bytes uncut must load, or a loader that refused everything would pass the loop
    // above.
    EXPECT_TRUE(Font::FromMemory({font.begin(), font.end()}, "whole.ttf"));
}

TEST(Font, ADamagedFontFileLeavesTheGameTheBuiltInFontAndOneMessage) {
    // The process id keeps test runs at the same time from writing to one another's file.
    const std::filesystem::path file =
        std::filesystem::temp_directory_path() / ("rivulet-cut-font-" + std::to_string(::getpid()) + ".ttf");
    const std::span<const unsigned char> font = BuiltinFontBytes();
    ASSERT_TRUE(
        AtomicFile::Write(file, std::string_view(reinterpret_cast<const char*>(font.data()), 300000)));
    // Has to exist before the load, whose message it is to catch.
    LogCapture log;
    const std::shared_ptr<Font> used = Font::LoadOrBuiltIn(file);
    // Removed before the assertions, since a fatal one returns at once and would leave the file
    // behind.
    std::filesystem::remove(file);
    ASSERT_TRUE(used);
    // Compares pointers: the fallback is the shared built-in font itself, not a second copy of it.
    EXPECT_EQ(used, Font::BuiltIn());
    EXPECT_TRUE(used->HasGlyph(U'Я'));
    // Fatal, because the checks below read the first line.
    ASSERT_EQ(log.Lines().size(), 1u);
    EXPECT_EQ(log.Lines()[0].level, LogLevel::Error);
    EXPECT_NE(log.Lines()[0].text.find(file.string() + ": the font is damaged: table 'glyf' ends"),
              std::string::npos)
        << log.Lines()[0].text;
}

} // namespace
} // namespace rivulet::engine
