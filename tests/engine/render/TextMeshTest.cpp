/*
 * Checks the glyph count, batching and placement of text in the world. One test draws a frame
 * through a camera, and the other asks the text for its draw items directly and measures the
 * mesh's bounds.
 */
#include "RenderTestWorld.h"

#include "engine/render/TextMesh.h"

namespace rivulet::engine::testing {
namespace {

using TextMeshTest = RenderTestWorld;

TEST_F(TextMeshTest, DrawsOneQuadPerVisibleGlyphInTheAtlas) {
    AddCamera();
    auto* text = GameObject::Create("counter")->AddComponent<TextMesh>();
    text->SetText("12 moves");
    // Two digits and five letters make 7, and all of them go out in a single draw item below.
    EXPECT_EQ(text->GlyphCount(), 7) << "the space draws nothing";
    runner.Step();
    const auto& items = runner.Renderer().LastFrame().views.at(0).transparent;
    ASSERT_EQ(items.size(), 1u);
    EXPECT_EQ(items[0].mainTexture, Font::Default()->Atlas().get());
}

TEST_F(TextMeshTest, TheAnchorPlacesTheBoxOnTheOrigin) {
    auto* text = GameObject::Create("label")->AddComponent<TextMesh>();
    text->SetText("Ab");
    text->SetCharacterSize(2.0f);
    struct Case {
        TextAnchor anchor;
        glm::vec2 expectedCenterSign; // -1, 0 or 1 per axis
    };
    // The anchor names the point of the box that sits on the origin. With UpperLeft there, the
    // centre lies to the right and below, hence {1, -1}.
    const Case cases[] = {
        {TextAnchor::UpperLeft, {1, -1}},
        {TextAnchor::MiddleCenter, {0, 0}},
        {TextAnchor::LowerRight, {-1, 1}},
        {TextAnchor::MiddleLeft, {1, 0}},
    };
    for (const Case& c : cases) {
        text->SetAnchor(c.anchor);
        text->GlyphCount();
        // Reach the mesh through a frame.
        std::vector<DrawItem> items;
        text->CollectDrawItems({}, items);
        ASSERT_EQ(items.size(), 1u);
        const glm::vec3 center = items[0].mesh->GetBounds().Center();
        for (int axis = 0; axis < 2; ++axis) {
            // The tolerance is loose because the bounds follow the glyphs' shapes, which need not
            // fill the text box evenly.
            if (c.expectedCenterSign[axis] == 0)
                EXPECT_NEAR(center[axis], 0.0f, 0.35f) << static_cast<int>(c.anchor) << " axis " << axis;
            else
                EXPECT_GT(center[axis] * c.expectedCenterSign[axis], 0.3f)
                    << static_cast<int>(c.anchor) << " axis " << axis;
        }
    }
    // A single line is as tall as the character size, 2, times the font's ratio of line height to
    // ascent plus descent.
    EXPECT_NEAR(text->LocalSize().y,
                2.0f * Font::Default()->LineHeight(48) /
                    (Font::Default()->Ascent(48) + Font::Default()->Descent(48)),
                1e-3f);
}

} // namespace
} // namespace rivulet::engine::testing
