// Overlay buttons that press like the 3D ones: the press shrinks the button and lights its
// pressed overlay, sliding off releases it, and a button that is not interactable ignores
// the pointer altogether.
#include "WidgetWorld.h"

#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiButton.h"
#include "engine/ui/UiImage.h"
#include "game/core/Style.h"
#include "game/widgets/ButtonUI.h"

#include <gtest/gtest.h>

using namespace rivulet;
using namespace rivulet::game;

namespace {

// Sets up a UiButton whose look is driven by ButtonUI, with a child image stretched over it as the
// pressed overlay. ButtonUI is added last, when the button and overlay it works with are in place,
// and the click counter separates a real click from a mere release.
class ButtonUITest : public ::testing::Test {
protected:
    ButtonUITest() {
        engine::GameObject* canvas = engine::GameObject::Create("Canvas");
        canvas->AddComponent<engine::Canvas>();
        engine::GameObject* object = engine::GameObject::Create("Button", &canvas->transform);
        object->AddComponent<engine::RectTransform>()->Anchor({0.5f, 0.5f}, {200, 200});
        image = object->AddComponent<engine::UiImage>();
        button = object->AddComponent<engine::UiButton>();
        // With no transition of its own, the UiButton leaves the look to ButtonUI.
        button->transition = engine::UiButton::Transition::None;
        engine::GameObject* glow = engine::GameObject::Create("Pressed", &object->transform);
        glow->AddComponent<engine::RectTransform>()->Stretch();
        overlay = glow->AddComponent<engine::UiImage>();
        // The overlay starts both clear and disabled, so a press has to enable it and raise its
        // alpha.
        overlay->color.w = 0.0f;
        overlay->SetEnabled(false);
        widget = object->AddComponent<ButtonUI>();
        button->onClick.Subscribe([this] { ++clicks; });
        world.Step();
    }

    // The x axis stands for the whole scale; 1 is the resting size.
    float Scale() const { return widget->transform->LocalScale().x; }

    rivulet::testing::WidgetWorld world;
    const StyleAsset& style = Style::Instance()->style;
    engine::UiImage* image = nullptr;
    engine::UiImage* overlay = nullptr;
    engine::UiButton* button = nullptr;
    ButtonUI* widget = nullptr;
    int clicks = 0;
    const glm::vec2 centre{640, 360};
};

TEST_F(ButtonUITest, APressShrinksAndLightsTheOverlayAndTheReleaseComesBack) {
    world.Press(centre);
    // Twice the animation's length, so the values checked next are its end values and can be
    // compared exactly.
    world.StepSeconds(style.buttonsAnimDuration * 2.0f);
    EXPECT_TRUE(widget->hold);
    EXPECT_TRUE(overlay->IsEnabled());
    EXPECT_FLOAT_EQ(Scale(), style.pressedScale);
    EXPECT_FLOAT_EQ(overlay->color.w, style.buttonPressed.w);

    world.Release(centre);
    world.StepSeconds(style.buttonsAnimDuration * 2.0f);
    EXPECT_FALSE(widget->hold);
    EXPECT_FLOAT_EQ(Scale(), 1.0f);
    EXPECT_FALSE(overlay->IsEnabled());
    // The click is counted once for the whole press and release, not once for each.
    EXPECT_EQ(clicks, 1);
}

TEST_F(ButtonUITest, SlidingOffReleasesWithoutAClick) {
    world.Press(centre);
    // The point (20, 20) is far outside the 200 by 200 button round (640, 360). The move goes
    // straight to the input, so the test has to step a frame itself before the button can react.
    world.input.MouseMoved({20, 20});
    world.Step();
    // The hold ends while the pointer is still down; the actual release comes further below,
    // outside the button, and must not count as a click.
    EXPECT_FALSE(widget->hold);
    world.StepSeconds(style.buttonsAnimDuration * 2.0f);
    EXPECT_FLOAT_EQ(Scale(), 1.0f);
    world.Release({20, 20});
    EXPECT_EQ(clicks, 0);
}

TEST_F(ButtonUITest, AButtonThatIsNotInteractableIgnoresThePointer) {
    // Set before the press, so the whole gesture from press to release meets a button that is off.
    button->interactable = false;
    world.Press(centre);
    // Waits as long as the working press does above, so a transition that had started would have
    // changed the scale by now.
    world.StepSeconds(style.buttonsAnimDuration * 2.0f);
    EXPECT_FALSE(widget->hold);
    EXPECT_FALSE(overlay->IsEnabled());
    EXPECT_FLOAT_EQ(Scale(), 1.0f) << "no transition runs";
    EXPECT_EQ(image->color.w, 1.0f);
    world.Release(centre);
    EXPECT_EQ(clicks, 0);
}

} // namespace
