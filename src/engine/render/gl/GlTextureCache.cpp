/*
 * Hands out a GL name for a texture on demand. Get finds or makes the entry, lets Upload bring it
 * up to date when the versions differ, and stamps it with the caller's frame number, from which
 * Evict tells how long it has gone unused. Uploading and deleting need the GL context current, so
 * the cache has to be destroyed before the context is.
 */
#include "engine/render/gl/GlTextureCache.h"

namespace rivulet::engine::gl {
namespace {

// Acts on whatever is bound to GL_TEXTURE_2D, so the caller binds the texture first.
void ApplySampling(const Texture& texture) {
    const GLint wrap = texture.Wrap() == TextureWrap::Repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
    switch (texture.Filter()) {
    case TextureFilter::Nearest:
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
        break;
    case TextureFilter::Linear:
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        break;
    case TextureFilter::Trilinear:
        // The smaller levels are computed from level 0, so the picture must already be on the GPU.
        // Without them this minifying filter would leave the texture incomplete.
        glGenerateMipmap(GL_TEXTURE_2D);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        break;
    }
}

// One channel read as white with that alpha: every shader samples it as it samples RGBA.
void UploadAlpha(const Texture& texture) {
    if constexpr (kOpenGlEs) {
        // A browser's GL has no swizzle: the copy on the GPU is widened, that in memory is not.
        std::vector<uint8_t> rgba(texture.Pixels().size() * 4, 255);
        // Colour bytes stay at 255 and only every fourth byte is set: the alpha of pixel 2 goes to
        // byte 11.
        for (size_t i = 0; i < texture.Pixels().size(); ++i)
            rgba[i * 4 + 3] = texture.Pixels()[i];
        glTexImage2D(GL_TEXTURE_2D, 0, GL_SRGB8_ALPHA8, texture.Width(), texture.Height(), 0, GL_RGBA,
                     GL_UNSIGNED_BYTE, rgba.data());
        return;
    }
#if !RIVULET_GL_ES
    // GL_R8 is not an sRGB format, so alpha reaches the shader undecoded: 128 reads as 128 / 255.
    glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, texture.Width(), texture.Height(), 0, GL_RED, GL_UNSIGNED_BYTE,
                 texture.Pixels().data());
    const GLint swizzle[] = {GL_ONE, GL_ONE, GL_ONE, GL_RED};
    glTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_RGBA, swizzle);
#endif
}

} // namespace

GlTextureCache::~GlTextureCache() {
    for (auto& [id, entry] : textures_)
        glDeleteTextures(1, &entry.name);
}

GLuint GlTextureCache::Get(const Texture& texture, uint64_t frame) {
    // A new id gets an entry with name 0 and version 0, so the first upload relies on the
    // texture's version not being 0.
    Entry& entry = textures_[texture.Id()];
    if (entry.version != texture.Version()) Upload(texture, entry);
    entry.lastUsedFrame = frame;
    return entry.name;
}

void GlTextureCache::Upload(const Texture& texture, Entry& entry) const {
    if (!entry.name) glGenTextures(1, &entry.name);
    glBindTexture(GL_TEXTURE_2D, entry.name);
    // Rows are packed without padding: a one-channel row 5 pixels wide is 5 bytes, where GL's
    // default alignment of 4 would step 8.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    // Only the sampling of a texture kept only here can change: its picture stands.
    if (entry.onlyCopy && !texture.HasPixels()) {
        ApplySampling(texture);
        entry.version = texture.Version();
        return;
    }
    if (texture.Format() == TextureFormat::Alpha8)
        UploadAlpha(texture);
    else
        glTexImage2D(GL_TEXTURE_2D, 0, GL_SRGB8_ALPHA8, texture.Width(), texture.Height(), 0, GL_RGBA,
                     GL_UNSIGNED_BYTE, texture.Pixels().data());
    ApplySampling(texture);
    entry.version = texture.Version();
    // Comes after the upload, which still reads the pixels.
    if (takesPixels_) texture.DropPixelsAfterUpload();
    // Asked of the texture rather than assumed, since one that still has its pixels can be
    // uploaded again and may be evicted.
    entry.onlyCopy = !texture.HasPixels();
}

void GlTextureCache::Forget(uint64_t id) {
    const auto found = textures_.find(id);
    if (found == textures_.end()) return;
    glDeleteTextures(1, &found->second.name);
    textures_.erase(found);
}

void GlTextureCache::Evict(uint64_t frame, uint64_t unusedFrames) {
    for (auto it = textures_.begin(); it != textures_.end();) {
        // With unusedFrames 60, a texture last used in frame 100 stays through frame 160 and goes
        // in 161. The subtraction is unsigned, so `frame` must not be behind the last use.
        if (!it->second.onlyCopy && frame - it->second.lastUsedFrame > unusedFrames) {
            glDeleteTextures(1, &it->second.name);
            it = textures_.erase(it);
        } else {
            ++it;
        }
    }
}

} // namespace rivulet::engine::gl
