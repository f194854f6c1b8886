// Anchored layout in canvas units, scaled to the screen, across screen sizes.
#include "engine/ui/CanvasLayout.h"
#include "CanvasScene.h"
#include "engine/core/World.h"

#include <gtest/gtest.h>

using namespace rivulet::engine;
using namespace rivulet::engine::testing;

namespace {

// Lays out a canvas for any screen size passed in, without a renderer or a frame.
class CanvasLayoutTest : public ::testing::Test {
protected:
    // Builds a new layout on each call, so changes to transforms show at once. An element that is
    // not laid out gives a default rectangle, which fails against the real rectangles expected
    // below.
    OverlayRect PixelsOf(const GameObject* object, glm::vec2 screen) const {
        const CanvasLayout layout(*canvas, screen);
        const CanvasElement* element = layout.Find(object);
        return element ? element->pixels : OverlayRect{};
    }

    // Must come before the canvas, whose initializer already creates a game object.
    World world;
    Canvas* canvas = MakeCanvas("canvas");
};

TEST_F(CanvasLayoutTest, ScaleFollowsWidthHeightOrBothByMatch) {
    // At 720 x 1280 the width ratio is 720 / 1280 = 0.5625 and the height ratio 1280 / 720 =
    // 1.7778. Match 0 takes the first and match 1 the second. Match 0.5 gives their geometric
    // mean, sqrt(0.5625 * 1.7778) = 1, where a plain average would give about 1.17.
    const struct {
        glm::vec2 screen;
        float match;
        float scale;
    } cases[] = {
        {{1280, 720}, 0.5f, 1.0f},    {{2560, 1440}, 0.5f, 2.0f},    {{720, 1280}, 0.5f, 1.0f},
        {{720, 1280}, 0.0f, 0.5625f}, {{720, 1280}, 1.0f, 1.77778f}, {{640, 720}, 0.0f, 0.5f},
        {{1280, 720}, 7.0f, 1.0f}, // out-of-range match is clamped
    };
    for (const auto& c : cases) {
        canvas->matchWidthOrHeight = c.match;
        EXPECT_NEAR(canvas->ScaleFactor(c.screen), c.scale, 1e-4f)
            << c.screen.x << "x" << c.screen.y << " match " << c.match;
    }
    canvas->referenceResolution = {0, 0};
    EXPECT_EQ(canvas->ScaleFactor({1280, 720}), 1.0f) << "a broken reference gives scale 1, not infinity";
}

TEST_F(CanvasLayoutTest, AnchoredElementsKeepToTheirEdgesAcrossAResize) {
    GameObject* corner = Element("corner", canvas->gameObject, {1, 1}, {100, 50}, {-20, -20});
    GameObject* footer = Element("footer", canvas->gameObject, {0.5f, 0}, {300, 60}, {0, 40});
    GameObject* fill = Element("fill", canvas->gameObject, {0, 0}, {0, 0});
    // Replaces the zero size given above: the element now fills the canvas less 10 units on each
    // side.
    fill->GetComponent<RectTransform>()->Stretch(10);

    // Anchors and offsets count y upwards, pixels count it downwards. At 1280 x 720 the corner's
    // right edge is 1280 - 20 = 1260 and its top is 20. The footer's bottom is 720 - 40 = 680 and
    // it is centred on 640. At 2560 x 1440 the scale is 2, so sizes, offsets and insets all
    // double.
    const struct {
        glm::vec2 screen;
        OverlayRect corner, footer, fill;
    } cases[] = {
        {{1280, 720}, {{1160, 20}, {1260, 70}}, {{490, 620}, {790, 680}}, {{10, 10}, {1270, 710}}},
        {{720, 1280}, {{600, 20}, {700, 70}}, {{210, 1180}, {510, 1240}}, {{10, 10}, {710, 1270}}},
        {{2560, 1440}, {{2320, 40}, {2520, 140}}, {{980, 1240}, {1580, 1360}}, {{20, 20}, {2540, 1420}}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(PixelsOf(corner, c.screen), c.corner) << c.screen.x << "x" << c.screen.y;
        EXPECT_EQ(PixelsOf(footer, c.screen), c.footer) << c.screen.x << "x" << c.screen.y;
        EXPECT_EQ(PixelsOf(fill, c.screen), c.fill) << c.screen.x << "x" << c.screen.y;
    }
}

TEST_F(CanvasLayoutTest, ChildrenLayOutInsideTheirParentAndFollowItsTransform) {
    GameObject* panel = Element("panel", canvas->gameObject, {0.5f, 0.5f}, {400, 200});
    GameObject* button = Element("button", panel, {0, 0}, {100, 40}, {10, 10});
    button->GetComponent<RectTransform>()->pivot = {0, 0};
    GameObject* plain = GameObject::Create("plain", &button->transform); // no RectTransform: fills its parent
    const glm::vec2 screen{1280, 720};

    // The panel covers 440 to 840 across and 260 to 460 down. Ten units in from its lower left
    // corner put the button's left edge at 450 and its bottom at 450.
    EXPECT_EQ(PixelsOf(button, screen), (OverlayRect{{450, 410}, {550, 450}}));
    EXPECT_EQ(PixelsOf(plain, screen), PixelsOf(button, screen));

    // Shrink the panel to half about its centre and lift it 100 units: everything inside follows.
    panel->transform.SetLocalScale({0.5f, 0.5f, 1.0f});
    panel->transform.SetLocalPosition({0, 100, 0});
    // The centre moves from y 360 to 260 and the size halves to 200 x 100. The button's inset
    // shrinks with the panel from 10 to 5 and its size to 50 x 20, so its left edge is 545 and its
    // bottom 305.
    EXPECT_EQ(PixelsOf(panel, screen), (OverlayRect{{540, 210}, {740, 310}}));
    EXPECT_EQ(PixelsOf(button, screen), (OverlayRect{{545, 285}, {595, 305}}));
    EXPECT_EQ(PixelsOf(plain, screen), PixelsOf(button, screen));

    plain->SetActive(false);
    EXPECT_EQ(CanvasLayout(*canvas, screen).Find(plain), nullptr) << "inactive elements are not laid out";
}

} // namespace

namespace {

// The draw order comes from the world's list of live canvases, not from a walk of the scene:
// it must follow enabling, activation and destruction as a walk would.
TEST(CanvasDrawOrderTest, FollowsEnablingActivationAndDestructionBySortOrder) {
    World world;
    Canvas* back = MakeCanvas("back");
    Canvas* front = MakeCanvas("front");
    Canvas* middle = MakeCanvas("middle");
    back->sortOrder = -1;
    front->sortOrder = 5;
    // An element of the outer canvas, not a canvas of its own.
    GameObject::Create("inner", middle->transform)->AddComponent<Canvas>();
    using List = std::vector<Canvas*>;
    // The canvases were created in another order, so this result can only come from sortOrder: -1,
    // then the default 0, then 5. The nested canvas does not appear.
    EXPECT_EQ(Canvas::InDrawOrder(world), (List{back, middle, front}));

    // One canvas leaves through its component and the other through its game object. Both must
    // come back in their sorted places, not at the end of the list.
    front->SetEnabled(false);
    middle->gameObject->SetActive(false);
    EXPECT_EQ(Canvas::InDrawOrder(world), (List{back}));
    front->SetEnabled(true);
    middle->gameObject->SetActive(true);
    EXPECT_EQ(Canvas::InDrawOrder(world), (List{back, middle, front}));

    DestroyImmediate(back->gameObject);
    Destroy(front->gameObject);
    // The step comes before the check so that the Destroy() of the front canvas can take effect.
    world.Step(0.02f);
    EXPECT_EQ(Canvas::InDrawOrder(world), (List{middle}));
}

} // namespace
