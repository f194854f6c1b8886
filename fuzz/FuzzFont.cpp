// The font loader on arbitrary bytes: the table check and FreeType must refuse or accept
// without a crash or an overrun, and a glyph of an accepted font is drawn within its
// bitmap's bounds or refused with a reason.

#include "engine/render/FontFace.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using rivulet::engine::FontFace;
    auto face = FontFace::Open(std::vector<unsigned char>(data, data + size), "fuzz.ttf", 32.0f);
    if (!face) return 0;
    for (const char32_t codepoint : {U'A', U'V', U'g', U'?', U'Я', U'é', U'\uFFFD'}) {
        if (!face.value()->HasGlyph(codepoint)) continue;
        const auto glyph = face.value()->Render(codepoint);
        if (glyph && glyph.value().coverage.size() !=
                         static_cast<size_t>(glyph.value().width) * static_cast<size_t>(glyph.value().rows))
            __builtin_trap();
    }
    (void)face.value()->KerningUnits(U'A', U'V');
    return 0;
}
