// The one translation unit that compiles the stb libraries the engine uses.
// Other files include the headers without the *_IMPLEMENTATION macros.

#define STB_IMAGE_IMPLEMENTATION
#define STBI_FAILURE_USERMSG
#include <stb_image.h>

#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb_image_write.h>

// The font baker packs its glyphs with the rectangle packer.
#define STB_RECT_PACK_IMPLEMENTATION
#include <stb_rect_pack.h>
