// The one translation unit that compiles the stb libraries the engine uses.
// Other files include the headers without the *_IMPLEMENTATION macros.

#define STB_IMAGE_IMPLEMENTATION
#define STBI_FAILURE_USERMSG
#include <stb_image.h>

#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb_image_write.h>

// The rectangle packer comes first so that the font baker packs glyphs tightly instead
// of using stb_truetype's simple row fallback.
#define STB_RECT_PACK_IMPLEMENTATION
#include <stb_rect_pack.h>

#define STB_TRUETYPE_IMPLEMENTATION
#include <stb_truetype.h>
