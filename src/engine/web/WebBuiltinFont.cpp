#include "engine/render/BuiltinFont.h"

// The assembler copies the font file's bytes into the module's read-only data at build
// time. A WebAssembly data symbol needs its size up front: the build gives both the file
// (RIVULET_BUILTIN_FONT) and its length in bytes (RIVULET_BUILTIN_FONT_BYTES).
#define RIVULET_TEXT(x) #x
#define RIVULET_NUMBER_TEXT(x) RIVULET_TEXT(x)
asm(".section .rodata.rivulet_builtin_font,\"\",@\n"
    ".p2align 4\n"
    "rivulet_builtin_font:\n"
    ".incbin \"" RIVULET_BUILTIN_FONT "\"\n"
    ".size rivulet_builtin_font, " RIVULET_NUMBER_TEXT(RIVULET_BUILTIN_FONT_BYTES) "\n");

extern "C" const unsigned char rivulet_builtin_font[];

namespace rivulet::engine {

std::span<const unsigned char> BuiltinFontBytes() {
    return {rivulet_builtin_font, static_cast<size_t>(RIVULET_BUILTIN_FONT_BYTES)};
}

} // namespace rivulet::engine
