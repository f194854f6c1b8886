/*
 * Opens a font held in memory with FreeType, and hands out its metrics, kerning and grey-level
 * glyph bitmaps. Open checks the tables and vertical metrics and fixes one pixel size for the
 * face; Render and KerningUnits then work on that face. Failures come back as error texts, with
 * FreeType's codes put into words by Describe.
 */
#include "engine/render/FontFace.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstring>

namespace rivulet::engine {
namespace {

// ---- FreeType's error texts ----

struct ErrorText {
    int code;
    const char* text;
};

#undef FTERRORS_H_
// FreeType's error header is written to be included again with these macros redefined: each error
// it lists becomes one row of kErrorTexts. Its include guard is undefined above, or a second
// inclusion would yield nothing.
#define FT_ERRORDEF(e, v, s) {v, s},
#define FT_ERROR_START_LIST constexpr ErrorText kErrorTexts[] = {
#define FT_ERROR_END_LIST                                                                                    \
    { 0, nullptr }                                                                                           \
    }                                                                                                        \
    ;
#include FT_ERRORS_H

// FT_ERROR_BASE strips the module bits so the code matches the table. The closing row has a null
// text and is passed over.
std::string Describe(FT_Error error) {
    for (const ErrorText& entry : kErrorTexts)
        if (entry.text && entry.code == FT_ERROR_BASE(error)) return entry.text;
    return "FreeType error " + std::to_string(error);
}

} // namespace

struct FontFace::Impl {
    std::vector<unsigned char> bytes; // FreeType reads from these for the face's life
    FT_Library library = nullptr;
    FT_Face face = nullptr;
    // The face goes before the library that made it. Members are destroyed after this body, so the
    // bytes outlive both, and an early return from Open releases whatever was already created.
    ~Impl() {
        if (face) FT_Done_Face(face);
        if (library) FT_Done_FreeType(library);
    }
};

FontFace::FontFace(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
FontFace::~FontFace() = default;

Result<std::unique_ptr<FontFace>> FontFace::Open(std::vector<unsigned char> bytes, std::string name,
                                                 float pixelHeight) {
    if (const std::optional<std::string> problem = CheckTables(bytes))
        return Error{name + ": the font is damaged: " + *problem};
    auto impl = std::make_unique<Impl>();
    // Moved into place before the face is opened, since FreeType keeps the pointer and makes no
    // copy.
    impl->bytes = std::move(bytes);
    if (const FT_Error error = FT_Init_FreeType(&impl->library))
        return Error{name + ": the font engine could not start (" + Describe(error) + ")"};
    if (const FT_Error error = FT_New_Memory_Face(impl->library, impl->bytes.data(),
                                                  static_cast<FT_Long>(impl->bytes.size()), 0, &impl->face))
        return Error{name + ": the font is damaged: " + Describe(error)};
    const FT_Face face = impl->face;
    if (!FT_IS_SCALABLE(face)) return Error{name + ": the font has no outlines to scale"};
    const float ascent = static_cast<float>(face->ascender);
    const float descent = static_cast<float>(face->descender);
    // Also ensures that ascent minus descent, the divisor below, is positive.
    if (face->units_per_EM == 0 || !(ascent > 0.0f) || !(descent <= 0.0f))
        return Error{name + ": the font's vertical metrics are damaged (ascent " +
                     std::to_string(face->ascender) + ", descent " + std::to_string(face->descender) + ")"};

    std::unique_ptr<FontFace> opened(new FontFace(std::move(impl)));
    opened->ascent_ = ascent;
    opened->descent_ = descent;
    opened->lineGap_ = std::max(0.0f, static_cast<float>(face->height) - (ascent - descent));
    // The requested height spans ascent to descent, not the em: 48 pixels over 1900 and -500 give
    // 0.02, so an em of 2000 units becomes 40 pixels.
    opened->scale_ = pixelHeight / (ascent - descent);
    const float emPixels = opened->scale_ * static_cast<float>(face->units_per_EM);
    // The size is in 1/64 points, and at 72 dpi a point is a pixel: 40 pixels are passed as 2560.
    // The width of 0 means the same as the height.
    if (const FT_Error error =
            FT_Set_Char_Size(face, 0, static_cast<FT_F26Dot6>(std::lround(emPixels * 64.0f)), 72, 72))
        return Error{name + ": the font cannot be set to " + std::to_string(pixelHeight) + " pixels (" +
                     Describe(error) + ")"};
    return opened;
}

bool FontFace::HasGlyph(char32_t codepoint) const {
    return FT_Get_Char_Index(impl_->face, codepoint) != 0;
}

// Each load overwrites the face's single glyph slot, so the pixels are copied out before
// returning.
Result<RenderedGlyph> FontFace::Render(char32_t codepoint) const {
    const FT_Face face = impl_->face;
    const FT_UInt index = FT_Get_Char_Index(face, codepoint);
    const auto what = [&] {
        char text[16];
        std::snprintf(text, sizeof text, "U+%04X", static_cast<unsigned>(codepoint));
        return std::string(text);
    };
    if (index == 0) return Error{"the font has no glyph for " + what()};
    // Unhinted: the atlas is drawn at many sizes, so outlines are kept as designed.
    if (const FT_Error error =
            FT_Load_Glyph(face, index, FT_LOAD_RENDER | FT_LOAD_NO_HINTING | FT_LOAD_NO_BITMAP))
        return Error{"the glyph of " + what() + " cannot be drawn (" + Describe(error) + ")"};
    const FT_GlyphSlot slot = face->glyph;
    const FT_Bitmap& bitmap = slot->bitmap;
    const float pixelHeight = scale_ * (ascent_ - descent_);
    const auto limit = static_cast<unsigned>(kMaxGlyphExtent * pixelHeight);
    if (bitmap.width > limit || bitmap.rows > limit)
        return Error{"the glyph of " + what() + " is " + std::to_string(bitmap.width) + " x " +
                     std::to_string(bitmap.rows) + " pixels, far larger than the font's size"};
    // A glyph without pixels, such as a space, skips this test and yields empty coverage with its
    // advance.
    if (bitmap.width > 0 && bitmap.pixel_mode != FT_PIXEL_MODE_GRAY)
        return Error{"the glyph of " + what() + " is not drawn in grey levels"};

    RenderedGlyph glyph;
    glyph.width = static_cast<int>(bitmap.width);
    glyph.rows = static_cast<int>(bitmap.rows);
    glyph.left = slot->bitmap_left;
    glyph.top = slot->bitmap_top;
    // The unhinted advance is in 16.16 fixed point: 1343488 is 20.5 pixels.
    glyph.advance = static_cast<float>(slot->linearHoriAdvance) / 65536.0f;
    glyph.coverage.resize(static_cast<size_t>(glyph.width) * static_cast<size_t>(glyph.rows));
    for (int row = 0; row < glyph.rows; ++row) {
        const unsigned char* source = bitmap.buffer + static_cast<ptrdiff_t>(row) * bitmap.pitch;
        // A negative pitch means the rows are stored bottom up, so the top row is read from the
        // end of the buffer. Copying row by row also drops any padding bytes.
        if (bitmap.pitch < 0)
            source = bitmap.buffer + static_cast<ptrdiff_t>(glyph.rows - 1 - row) * -bitmap.pitch;
        std::memcpy(glyph.coverage.data() + static_cast<size_t>(row) * static_cast<size_t>(glyph.width),
                    source, static_cast<size_t>(glyph.width));
    }
    return glyph;
}

// Returns unscaled font units, which Font::Kerning converts to pixels; no kerning data or a failed
// lookup counts as 0.
float FontFace::KerningUnits(char32_t left, char32_t right) const {
    const FT_Face face = impl_->face;
    if (!FT_HAS_KERNING(face)) return 0.0f;
    FT_Vector delta{};
    if (FT_Get_Kerning(face, FT_Get_Char_Index(face, left), FT_Get_Char_Index(face, right),
                       FT_KERNING_UNSCALED, &delta) != 0)
        return 0.0f;
    return static_cast<float>(delta.x);
}

} // namespace rivulet::engine
