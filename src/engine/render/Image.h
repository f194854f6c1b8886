#pragma once
// An RGBA8 picture in memory, rows from the top: what a backend reads back from a drawn
// frame, and what screenshots write.

#include "engine/core/Result.h"

#include <cstdint>
#include <filesystem>
#include <glm/glm.hpp>
#include <vector>

namespace rivulet::engine {

struct Image {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgba;

    bool Empty() const { return width <= 0 || height <= 0; }
    // The pixel at (x, y), top-left origin; clamped to the picture.
    glm::u8vec4 At(int x, int y) const;

    // Writes a PNG. The error names the file.
    Result<bool> SavePng(const std::filesystem::path& file) const;
    // Reads a PNG (or any format stb_image knows). The error names the file.
    static Result<Image> Load(const std::filesystem::path& file);
};

} // namespace rivulet::engine
