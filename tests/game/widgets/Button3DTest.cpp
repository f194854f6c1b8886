// 3D buttons under real pointer input: the press sinks the button and swaps its looks, the
// release always starts from the end of the press, and a show after a hide brings the
// button back to its resting look.
#include "WidgetWorld.h"

#include "engine/input/BoxCollider.h"
#include "engine/render/SpriteRenderer.h"
#include "game/core/Style.h"
#include "game/widgets/Button3D.h"

#include <gtest/gtest.h>

using namespace rivulet;
using namespace rivulet::game;

namespace {

// Builds a button with two looks: its own sprite for the normal one and a child sprite, disabled
// at first, for the pressed one. The box collider gives the pointer something to hit, and the step
// at the end lets Button3D start before any input.
class Button3DTest : public ::testing::Test {
protected:
    Button3DTest() {
        engine::GameObject* object = engine::GameObject::Create("Button");
        normal = object->AddComponent<engine::SpriteRenderer>();
        engine::GameObject* look = engine::GameObject::Create("Pressed", &object->transform);
        pressed = look->AddComponent<engine::SpriteRenderer>();
        pressed->SetEnabled(false);
        object->AddComponent<engine::BoxCollider>();
        button = object->AddComponent<Button3D>();
        world.Step();
    }

    // How far the button is pressed down, as a positive number. It was created at height 0, so its
    // negated local height is the sink itself.
    float Sink() const { return -button->transform->LocalPosition().y; }

    rivulet::testing::WidgetWorld world;
    const StyleAsset& style = Style::Instance()->style;
    engine::SpriteRenderer* normal = nullptr;
    engine::SpriteRenderer* pressed = nullptr;
    Button3D* button = nullptr;
    const glm::vec2 centre{640, 360};
};

TEST_F(Button3DTest, AReleaseMidPressJumpsToTheEndOfThePressAndRisesFromThere) {
    ASSERT_GT(style.deltaPress, 0.0f);
    world.Press(centre);
    // Kept from before the release, to show that the press was less than half done when it was cut
    // short.
    const float afterOneFrame = Sink();
    EXPECT_TRUE(pressed->IsEnabled());
    EXPECT_GT(afterOneFrame, 0.0f);
    EXPECT_LT(afterOneFrame, style.deltaPress * 0.5f) << "one frame into a press the button has barely moved";

    world.Release(centre);
    // A release that carried on from the press would still be above the half-way mark. Being below
    // it but short of deltaPress means the button jumped to the bottom and is already on its way
    // up.
    EXPECT_GT(Sink(), style.deltaPress * 0.5f)
        << "the release starts at curve time 1 (fully down), not where the press stood";
    EXPECT_LT(Sink(), style.deltaPress);

    // The extra 0.1 s makes sure the last frame of the animation has run.
    world.StepSeconds(style.buttonsAnimDuration + 0.1f);
    EXPECT_NEAR(Sink(), 0.0f, 1e-5f);
    EXPECT_FALSE(pressed->IsEnabled()) << "the release ends with the pressed look switched off";
    EXPECT_EQ(normal->Color(), style.button3DNormal);
}

TEST_F(Button3DTest, APressHeldToItsEndStaysDown) {
    world.Press(centre);
    // Three times the animation's length, so a button that rose by itself while held would be
    // caught.
    world.StepSeconds(style.buttonsAnimDuration * 3.0f);
    EXPECT_NEAR(Sink(), style.deltaPress, 1e-5f);
    EXPECT_EQ(pressed->Color(), style.button3DPressed);
    EXPECT_EQ(normal->Color().w, 0.0f) << "fully pressed, only the pressed look shows";
}

TEST_F(Button3DTest, HidingFadesOutAndStopsTapsAndAShowBringsTheRestingLookBack) {
    // Read before the hide, because the fade takes this alpha down and the show has to find it
    // again.
    const float resting = normal->Color().w;
    button->HideButton();
    // Checked before any frame is stepped: taps are refused from the call on, not from the end of
    // the fade.
    EXPECT_FALSE(button->clickable);
    // The fade must be over here, as the renderers are expected to be off only once it has
    // finished.
    world.StepSeconds(Button3D::kVisibilityFadeSeconds + 0.1f);
    EXPECT_FALSE(normal->IsEnabled());
    EXPECT_FALSE(pressed->IsEnabled());

    button->ShowButton();
    EXPECT_TRUE(button->clickable);
    world.StepSeconds(Button3D::kVisibilityFadeSeconds + 0.1f);
    EXPECT_TRUE(normal->IsEnabled());
    EXPECT_FLOAT_EQ(normal->Color().w, resting)
        << "a show after a finished hide fades in to the resting alpha, not to the 0 the hide left";
    // Only the alpha is checked, since the show may leave the pressed renderer on or off.
    EXPECT_EQ(pressed->Color().w, 0.0f) << "the pressed look stays invisible";
}

} // namespace
