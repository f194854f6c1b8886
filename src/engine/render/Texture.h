#pragma once
// An RGBA8 picture in CPU memory that the render backend mirrors on the GPU; or, for what
// only has coverage (a font's atlas), one byte a pixel that is drawn as white with that
// alpha, a quarter of the memory on both sides.
//
// Textures are shared through std::shared_ptr: sprites, materials, fonts and overlay
// quads hold them, and the backend drops its GPU copy when the last holder lets go.
// Every change of the pixels or the sampling bumps Version(), which is how the backend
// knows to upload again. Colour channels are sRGB-encoded, alpha is linear coverage.

#include "engine/core/Result.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <vector>

namespace rivulet::engine {

enum class TextureFilter {
    Nearest,   // pixel art, pick textures
    Linear,    // UI and sprites drawn near their own size
    Trilinear, // mipmapped: 3D text and textures seen at a distance
};

enum class TextureWrap { Clamp, Repeat };

enum class TextureFormat {
    Rgba8,  // four bytes a pixel: sRGB colour, linear alpha
    Alpha8, // one byte a pixel: linear alpha of white
};

class Texture {
public:
    // `pixels` holds width * height * BytesPerPixel() bytes, rows from the top. A size that
    // does not match is padded with transparent black or cut, so a texture is never
    // half-initialised.
    Texture(int width, int height, std::vector<uint8_t> pixels, TextureFormat format = TextureFormat::Rgba8);
    ~Texture();
    Texture(const Texture&) = delete;
    Texture& operator=(const Texture&) = delete;

    // Gives what the constructor takes as `pixels`.
    using Painter = std::function<std::vector<uint8_t>()>;
    // A picture painted when it is first needed (drawn, or its pixels read): one that is
    // never shown (a pressed look, a dialog not yet open) holds no pixels until it is.
    static std::shared_ptr<Texture> Painted(int width, int height, Painter paint,
                                            TextureFormat format = TextureFormat::Rgba8);
    // Decodes a PNG, JPEG or TGA file. The error names the file and what was wrong.
    static Result<std::shared_ptr<Texture>> Load(const std::filesystem::path& file);
    // A 1 x 1 opaque white texture, shared; the stand-in wherever no texture is given.
    static const std::shared_ptr<Texture>& White();

    int Width() const { return width_; }
    int Height() const { return height_; }
    TextureFormat Format() const { return format_; }
    int BytesPerPixel() const { return format_ == TextureFormat::Alpha8 ? 1 : 4; }
    const std::vector<uint8_t>& Pixels() const {
        PaintIfPending();
        return pixels_;
    }
    // The alpha of the pixel at (x, y), from 0 to 255, in either format.
    uint8_t AlphaAt(int x, int y) const;
    // Replaces the pixels (same rules as the constructor) and keeps the size and format.
    void SetPixels(std::vector<uint8_t> pixels);

    // A picture made once and never read back: a backend that keeps its own copy (on the
    // GPU) may drop the one in memory after uploading it; Pixels() is empty from then on
    // (SetPixels fills it again). Drawing without such a backend keeps it.
    void KeepOnlyOnGpu() { onlyOnGpu_ = true; }
    bool OnlyOnGpu() const { return onlyOnGpu_; }
    bool HasPixels() const { return !pixels_.empty() || painter_; }
    // For the backend, once its copy is made; nothing for a texture not kept only on the GPU.
    void DropPixelsAfterUpload() const;

    TextureFilter Filter() const { return filter_; }
    void SetFilter(TextureFilter filter);
    TextureWrap Wrap() const { return wrap_; }
    void SetWrap(TextureWrap wrap);

    // Unique for the run; the backend's cache key.
    uint64_t Id() const { return id_; }
    // Increases on every change of pixels or sampling.
    uint64_t Version() const { return version_; }

private:
    Texture(int width, int height, Painter paint, TextureFormat format);
    void PaintIfPending() const;
    void Changed();

    int width_;
    int height_;
    TextureFormat format_;
    // Dropped by the backend (DropPixelsAfterUpload), which sees textures as const.
    mutable std::vector<uint8_t> pixels_;
    // Until the pixels are first needed.
    mutable Painter painter_;
    bool onlyOnGpu_ = false;
    TextureFilter filter_ = TextureFilter::Linear;
    TextureWrap wrap_ = TextureWrap::Clamp;
    uint64_t id_;
    uint64_t version_ = 1;
};

} // namespace rivulet::engine
