/*
 * Keeps a picture's pixels, either given at once or painted on first need, and counts changes so
 * that a GPU copy can be refreshed. Whichever way pixels arrive, they are fitted to the fixed size
 * and format first. Setters go through one change step, while painting and dropping pixels leave
 * the version alone because the picture itself stays the same.
 */
#include "engine/render/Texture.h"

#include "engine/render/ResourceId.h"
#include "engine/render/VisualChanges.h"

#include <stb_image.h>
#include <utility>

namespace rivulet::engine {
namespace {

std::vector<uint8_t> Fitted(std::vector<uint8_t> pixels, int width, int height, int bytesPerPixel) {
    pixels.resize(
        static_cast<size_t>(width) * static_cast<size_t>(height) * static_cast<size_t>(bytesPerPixel), 0);
    return pixels;
}

} // namespace

// The pixels are fitted using the clamped size and the format, so those members must stay declared
// before pixels_.
Texture::Texture(int width, int height, std::vector<uint8_t> pixels, TextureFormat format)
    : width_(std::max(width, 1)), height_(std::max(height, 1)), format_(format),
      pixels_(Fitted(std::move(pixels), width_, height_, BytesPerPixel())), id_(NextResourceId()) {}

Texture::Texture(int width, int height, Painter paint, TextureFormat format)
    : width_(std::max(width, 1)), height_(std::max(height, 1)), format_(format), painter_(std::move(paint)),
      id_(NextResourceId()) {}

std::shared_ptr<Texture> Texture::Painted(int width, int height, Painter paint, TextureFormat format) {
    return std::shared_ptr<Texture>(new Texture(width, height, std::move(paint), format));
}

void Texture::PaintIfPending() const {
    if (!painter_) return;
    // Taken out before the call, so the painter runs once and whatever it captured is released
    // afterwards.
    const Painter paint = std::exchange(painter_, nullptr);
    pixels_ = Fitted(paint(), width_, height_, BytesPerPixel());
}

uint8_t Texture::AlphaAt(int x, int y) const {
    PaintIfPending();
    // The point must lie inside the picture and the pixels must still be in memory. At width 4,
    // (1, 2) is pixel 9, whose RGBA alpha is byte 39.
    const size_t pixel = static_cast<size_t>(y) * static_cast<size_t>(width_) + static_cast<size_t>(x);
    return format_ == TextureFormat::Alpha8 ? pixels_[pixel] : pixels_[pixel * 4 + 3];
}

Texture::~Texture() {
    RetireResource(id_);
}

Result<std::shared_ptr<Texture>> Texture::Load(const std::filesystem::path& file) {
    int width = 0;
    int height = 0;
    int channels = 0;
    // Asking for 4 channels makes stb expand every file to RGBA; `channels` only receives the
    // file's own count.
    stbi_uc* data = stbi_load(file.string().c_str(), &width, &height, &channels, 4);
    if (!data) return Error{file.string() + ": cannot read the image: " + stbi_failure_reason()};
    std::vector<uint8_t> pixels(data, data + static_cast<size_t>(width) * static_cast<size_t>(height) * 4);
    stbi_image_free(data);
    return std::make_shared<Texture>(width, height, std::move(pixels));
}

const std::shared_ptr<Texture>& Texture::White() {
    static const std::shared_ptr<Texture> white =
        std::make_shared<Texture>(1, 1, std::vector<uint8_t>{255, 255, 255, 255});
    return white;
}

void Texture::SetPixels(std::vector<uint8_t> pixels) {
    // A painter still waiting would otherwise overwrite these pixels on the next read.
    painter_ = nullptr;
    pixels_ = Fitted(std::move(pixels), width_, height_, BytesPerPixel());
    Changed();
}

void Texture::DropPixelsAfterUpload() const {
    // Swapping with an empty vector releases the memory, which clear() would keep as capacity.
    if (onlyOnGpu_) std::vector<uint8_t>().swap(pixels_);
}

void Texture::SetFilter(TextureFilter filter) {
    if (filter_ == filter) return;
    filter_ = filter;
    Changed();
}

void Texture::SetWrap(TextureWrap wrap) {
    if (wrap_ == wrap) return;
    wrap_ = wrap;
    Changed();
}

void Texture::Changed() {
    ++version_;
    VisualChanges::Mark();
}

} // namespace rivulet::engine
