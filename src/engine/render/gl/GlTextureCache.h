#pragma once
// GPU copies of textures, keyed by texture identity, uploaded again when the texture's
// version moved on and released when the texture is gone (Forget) or not drawn for a while.
// Colour channels are stored as sRGB so that sampling returns linear values.
//
// A cache that takes pixels (the window's, the one backend of a run) has a texture kept
// only on the GPU give up its pixels in memory once uploaded, and keeps its copy until the
// texture is gone, since it could not be uploaded again. Offscreen backends, which may come
// and go within a run (pictures, tests), leave every texture its pixels.

#include "engine/render/Texture.h"
#include "engine/render/gl/GlApi.h"

#include <cstdint>
#include <unordered_map>

namespace rivulet::engine::gl {

class GlTextureCache {
public:
    explicit GlTextureCache(bool takesPixels = false) : takesPixels_(takesPixels) {}
    ~GlTextureCache();
    GlTextureCache(const GlTextureCache&) = delete;
    GlTextureCache& operator=(const GlTextureCache&) = delete;

    GLuint Get(const Texture& texture, uint64_t frame);
    void Evict(uint64_t frame, uint64_t unusedFrames);
    void Forget(uint64_t id);

private:
    struct Entry {
        GLuint name = 0;
        uint64_t version = 0;
        uint64_t lastUsedFrame = 0;
        bool onlyCopy = false; // the texture's pixels in memory were dropped
    };
    void Upload(const Texture& texture, Entry& entry) const;

    bool takesPixels_;
    std::unordered_map<uint64_t, Entry> textures_;
};

} // namespace rivulet::engine::gl
