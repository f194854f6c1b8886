// What the overlay draw list holds after a frame: the painting half of the UI, run
// through the real frame with the null render backend.
#include "CanvasScene.h"
#include "engine/core/World.h"
#include "engine/render/NullRenderBackend.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Screen.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/TextWrap.h"
#include "engine/ui/UiText.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

using namespace rivulet::engine;
using namespace rivulet::engine::testing;
using ::testing::ElementsAre;

namespace {

// Steps a world with a real render system and reads the quads that the overlay collected in that
// frame.
class CanvasPainterTest : public ::testing::Test {
protected:
    CanvasPainterTest() { Screen::SetSize({1280, 720}); }
    // The screen size is global and one test changes it, so it is put back for whatever runs next.
    ~CanvasPainterTest() override { Screen::SetSize({1280, 720}); }

    // Hands out the overlay's own list, not a copy. Finish with the quads of one frame before
    // asking for the next.
    const std::vector<OverlayQuad>& Frame() {
        world.Step(1.0f / 60.0f);
        return render.Overlay().Quads();
    }
    // The object must already have an image, as those from ImageElement do. Returning the image
    // lets a caller go on to disable it in the same statement.
    static UiImage* Image(GameObject* object, glm::vec4 color) {
        auto* image = object->GetComponent<UiImage>();
        image->color = color;
        return image;
    }

    World world;
    // Takes the world in its constructor, so it is declared after it and destroyed before it.
    RenderSystem render{world, std::make_unique<NullRenderBackend>()};
};

// The canvas with the higher sort order is created first, so painting in creation order would fail
// the test.
TEST_F(CanvasPainterTest, CanvasesPaintBySortOrderWithTheirGroupsAlpha) {
    const glm::vec4 red{1, 0, 0, 1}, blue{0, 0, 1, 1};
    Canvas* top = MakeCanvas("top", 5);
    Image(ImageElement("red", top->gameObject, {0, 1}, {100, 100}), red);
    Canvas* bottom = MakeCanvas("bottom", 0);
    bottom->gameObject->AddComponent<CanvasGroup>()->alpha = 0.5f;
    Image(ImageElement("blue", bottom->gameObject, {1, 0}, {100, 100}), blue);
    Image(ImageElement("clear", bottom->gameObject, {1, 0}, {10, 10}), {1, 1, 1, 0});
    Image(ImageElement("hidden", bottom->gameObject, {1, 0}, {10, 10}), blue)->SetEnabled(false);

    const auto& quads = Frame();
    ASSERT_EQ(quads.size(), 2u) << "fully transparent and disabled graphics draw nothing";
    // The blue image is opaque and its canvas group has alpha 0.5, so the quad ends up with 1 *
    // 0.5.
    EXPECT_EQ(quads[0].color, (glm::vec4{0, 0, 1, 0.5f}));
    // Anchored at the lower right with size 100 x 100: 1280 - 100 = 1180 and 720 - 100 = 620.
    // After the resize below the same sums give 620 and 1180.
    EXPECT_EQ(quads[0].min, glm::vec2(1180, 620));
    EXPECT_EQ(quads[1].color, red);
    EXPECT_EQ(quads[1].min, glm::vec2(0, 0));

    Screen::SetSize({720, 1280});
    const auto& resized = Frame();
    ASSERT_EQ(resized.size(), 2u);
    EXPECT_EQ(resized[0].min, glm::vec2(620, 1180)) << "the next frame paints the new layout";
}

TEST_F(CanvasPainterTest, AnImageKeepsItsAspectWhenAskedTo) {
    Canvas* canvas = MakeCanvas("canvas");
    UiImage* image =
        Image(ImageElement("badge", canvas->gameObject, {0.5f, 0.5f}, {100, 100}), glm::vec4(1.0f));
    // Four bytes per pixel, so the buffer holds 200 * 100 * 4 bytes.
    image->texture = std::make_shared<Texture>(200, 100, std::vector<uint8_t>(200 * 100 * 4, 255));
    image->preserveAspect = true;

    const auto& quads = Frame();
    ASSERT_EQ(quads.size(), 1u);
    // A 2:1 picture in a 100 x 100 square shrinks to 100 x 50 and stays centred on (640, 360), so
    // y runs from 335 to 385.
    EXPECT_EQ(quads[0].min, glm::vec2(590, 335));
    EXPECT_EQ(quads[0].max, glm::vec2(690, 385));
    EXPECT_EQ(quads[0].texture, image->texture);
}

TEST_F(CanvasPainterTest, TextsWrapInsideTheirRectangle) {
    Canvas* canvas = MakeCanvas("canvas");
    // Pinned to the top left of the screen, so the pixel positions of the glyphs can be compared
    // directly with the width of 160.
    GameObject* label = Element("label", canvas->gameObject, {0, 1}, {160, 200});
    auto* text = label->AddComponent<UiText>();
    ASSERT_TRUE(text->EffectiveFont()) << "the game's font ships in content/fonts";
    text->text = "Loading the next level";
    text->fontSize = 24;

    // Finds the furthest right and lowest edges over all the quads, which need not belong to the
    // same glyph.
    const auto extent = [](const std::vector<OverlayQuad>& quads) {
        glm::vec2 far{0.0f};
        for (const OverlayQuad& quad : quads)
            far = glm::max(far, quad.max);
        return far;
    };
    const auto& wrapped = Frame();
    // The four words have 7 + 3 + 4 + 5 = 19 letters, and the spaces add no quads.
    ASSERT_EQ(wrapped.size(), 19u) << "one quad per visible glyph";
    EXPECT_LE(extent(wrapped).x, 160.0f);
    EXPECT_GT(extent(wrapped).y, text->EffectiveFont()->LineHeight(24)) << "more than one line";

    text->wrap = false;
    EXPECT_GT(extent(Frame()).x, 160.0f) << "unwrapped, the same text runs past the rectangle";
}

TEST(TextWrapTest, BreaksBetweenWordsWhereALineWouldBeTooWide) {
    // Every character is 10 wide.
    const auto measure = [](std::string_view piece) { return 10.0f * static_cast<float>(piece.size()); };
    // A line that fits exactly is kept: 13 characters measure 130 and stay whole at width 130. At
    // 80, "one two" takes 70 and the third word moves down, its space replaced by the line break.
    // A word wider than the limit is left in one piece on its own line, and line breaks already in
    // the text are kept.
    const struct {
        const char* text;
        float width;
        const char* wrapped;
    } cases[] = {
        {"one two three", 130, "one two three"},           {"one two three", 80, "one two\nthree"},
        {"one two three", 30, "one\ntwo\nthree"},          {"unbreakable word", 50, "unbreakable\nword"},
        {"first\nsecond line", 70, "first\nsecond\nline"}, {"", 50, ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(WrapText(c.text, c.width, measure), c.wrapped) << c.text;
}

} // namespace
