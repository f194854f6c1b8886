/*
 * Keeps pictures as four bytes per pixel without row padding, and moves them to and from files
 * through stb. Failures come back as an Error, not an exception.
 */
#include "engine/render/Image.h"

#include <algorithm>
#include <stb_image.h>
#include <stb_image_write.h>

namespace rivulet::engine {

glm::u8vec4 Image::At(int x, int y) const {
    if (Empty()) return glm::u8vec4(0);
    x = std::clamp(x, 0, width - 1);
    y = std::clamp(y, 0, height - 1);
    // In a picture 4 wide, pixel (2, 1) starts at byte (1 * 4 + 2) * 4 = 24.
    const size_t at = (static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)) * 4;
    return {rgba[at], rgba[at + 1], rgba[at + 2], rgba[at + 3]};
}

Result<bool> Image::SavePng(const std::filesystem::path& file) const {
    if (Empty()) return Error{file.string() + ": nothing to write, the picture is empty"};
    if (!stbi_write_png(file.string().c_str(), width, height, 4, rgba.data(), width * 4))
        return Error{file.string() + ": cannot write the PNG file"};
    return true;
}

Result<Image> Image::Load(const std::filesystem::path& file) {
    int width = 0;
    int height = 0;
    int channels = 0;
    // The last argument asks for four channels whatever the file holds; `channels` receives the
    // file's own count and is not used.
    stbi_uc* data = stbi_load(file.string().c_str(), &width, &height, &channels, 4);
    if (!data) return Error{file.string() + ": cannot read the image: " + stbi_failure_reason()};
    Image image;
    image.width = width;
    image.height = height;
    image.rgba.assign(data, data + static_cast<size_t>(width) * static_cast<size_t>(height) * 4);
    // stb owns `data`, so it is released after the copy into `rgba`.
    stbi_image_free(data);
    return image;
}

} // namespace rivulet::engine
