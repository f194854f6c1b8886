#include "game/widgets/AppIcon.h"

#include "game/widgets/MenuArt.h"

#include <gtest/gtest.h>

namespace rivulet::game {
namespace {

// Every size is drawn from the same design: the same places hold the same things, from
// the smallest theme size to the largest, and the corners outside the tile stay clear.
TEST(AppIcon, EverySizeShowsTheTileTheWaterAndTheStar) {
    for (int size : AppIcon::kSizes) {
        const Picture icon = AppIcon::Draw(size);
        ASSERT_EQ(icon.Width(), size);
        ASSERT_EQ(icon.Height(), size);
        const auto at = [&](float x, float y) {
            return icon.At(static_cast<int>(x * static_cast<float>(size) / 256.0f),
                           static_cast<int>(y * static_cast<float>(size) / 256.0f));
        };
        EXPECT_LT(at(1, 1).w, 0.05f) << size << ": the corner is clear";
        // The middle of the channel's water, half-way round the bend.
        const glm::vec4 water = at(70 + 92 * 0.7071f, 186 - 92 * 0.7071f);
        EXPECT_GT(water.w, 0.9f) << size;
        EXPECT_GT(water.z, water.x) << size << ": water blue in the channel";
        const glm::vec4 star = at(184, 80);
        EXPECT_GT(star.x, star.z) << size << ": the gold star";
    }
}

} // namespace
} // namespace rivulet::game
