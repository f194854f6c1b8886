#pragma once
// What the picture tests share: a measure of how much a picture shows, and keeping the
// picture as a PNG in the folder RIVULET_PICTURES_DIR names (docs/screenshots holds the ones
// the README shows); without the variable nothing is written.

#include "engine/render/Image.h"

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>
#include <set>
#include <string>

namespace rivulet::testing {

// Distinct colours in a coarse grid over the picture: a drawn scene has many.
inline size_t ColourVariety(const engine::Image& image) {
    std::set<uint32_t> colours;
    for (int y = 0; y < image.height; y += 8)
        for (int x = 0; x < image.width; x += 8) {
            const glm::u8vec4 p = image.At(x, y);
            colours.insert((uint32_t(p.x) >> 3) << 10 | (uint32_t(p.y) >> 3) << 5 | (uint32_t(p.z) >> 3));
        }
    return colours.size();
}

inline void KeepPicture(const engine::Image& image, const std::string& name) {
    const char* folder = std::getenv("RIVULET_PICTURES_DIR");
    if (!folder || !*folder) return;
    std::filesystem::create_directories(folder);
    const auto written = image.SavePng(std::filesystem::path(folder) / (name + ".png"));
    EXPECT_TRUE(written) << (written ? "" : written.error().message);
}

} // namespace rivulet::testing
