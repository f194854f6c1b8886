#pragma once
// What the picture tests share: a measure of how much a picture shows, and keeping the
// picture as a PNG in the folder RIVULET_PICTURES_DIR names (docs/screenshots holds the ones
// the README shows); without the variable nothing is written.

#include "engine/app/Screenshot.h"
#include "engine/render/Image.h"

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>
#include <set>
#include <string>
#include <utility>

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

// `scene` after `seconds` of play in tenths of a second: the picture is of the end state, and
// drawing without a graphics card is slow. An empty picture and a failure if it cannot be drawn.
inline engine::Image RenderInTenths(engine::World& world, const std::string& scene, glm::ivec2 size,
                                    float seconds) {
    constexpr float kStep = 0.1f;
    engine::ScreenshotOptions options;
    options.scene = scene;
    options.size = size;
    options.frames = static_cast<int>(seconds / kStep + 0.5f);
    options.frameSeconds = kStep;
    auto image = engine::RenderOffscreen(world, options);
    if (!image) {
        ADD_FAILURE() << image.error().message;
        return {};
    }
    return std::move(image).value();
}

inline void KeepPicture(const engine::Image& image, const std::string& name) {
    const char* folder = std::getenv("RIVULET_PICTURES_DIR");
    if (!folder || !*folder) return;
    std::filesystem::create_directories(folder);
    const auto written = image.SavePng(std::filesystem::path(folder) / (name + ".png"));
    EXPECT_TRUE(written) << (written ? "" : written.error().message);
}

} // namespace rivulet::testing
