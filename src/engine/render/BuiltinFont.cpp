#include "engine/render/BuiltinFont.h"

// The assembler copies the font file's bytes into read-only data at build time; the build
// names the file in RIVULET_BUILTIN_FONT.
asm(".section .rodata\n"
    ".balign 16\n"
    "rivulet_builtin_font_begin:\n"
    ".incbin \"" RIVULET_BUILTIN_FONT "\"\n"
    "rivulet_builtin_font_end:\n"
    ".previous\n");

extern "C" const unsigned char rivulet_builtin_font_begin[];
extern "C" const unsigned char rivulet_builtin_font_end[];

namespace rivulet::engine {

std::span<const unsigned char> BuiltinFontBytes() {
    return {rivulet_builtin_font_begin, rivulet_builtin_font_end};
}

} // namespace rivulet::engine
