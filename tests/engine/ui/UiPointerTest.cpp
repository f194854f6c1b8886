// Buttons and canvas groups under real pointer input: the overlay sees pointers before
// the 3D scene, a blocking fader hides both, and a button that is not interactable
// ignores the pointer while still covering what is behind it.
#include "CanvasScene.h"
#include "engine/input/PointerScene.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/UiButton.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

using namespace rivulet::engine;
using namespace rivulet::engine::testing;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

namespace {

// PointerScene is a base class, so the scene and the call log exist before the constructor body
// below adds the HUD.
class UiPointerTest : public ::testing::Test, protected PointerScene {
protected:
    UiPointerTest() {
        Piece("piece", {0.0f, 0.0f, 0.0f}); // at the centre of the screen, behind the button
        canvas = MakeCanvas("hud");
        GameObject* object = ImageElement("button", canvas->gameObject, {0.5f, 0.5f}, {200, 100});
        // Records the events that reach the button's object, separately from the click count, so a
        // test can tell an event that arrived from one the button acted on.
        object->AddComponent<PointerLog>(calls);
        button = object->AddComponent<UiButton>();
        // This child has the size of the button and covers it completely, so a tap at the centre
        // lands on the child and has to be passed up to the button.
        pressedLook = ImageElement("pressed", object, {0.5f, 0.5f}, {200, 100});
        button->onClick.Subscribe([this] { ++clicks; });
        // Runs one frame so that the new objects are in place before a test sends its first
        // pointer event.
        Frame();
    }

    // A full-screen fader on a canvas above the HUD, as the scene controller has it.
    CanvasGroup* Fader() {
        // Sort order 10 puts the fader above the HUD canvas, which has the default 0.
        Canvas* top = MakeCanvas("fader canvas", 10);
        GameObject* image = ImageElement("fader", top->gameObject, {0, 0}, {0, 0});
        image->GetComponent<RectTransform>()->Stretch();
        // The image and its group both have alpha 0, so the fader is invisible. It must block
        // pointers all the same.
        image->GetComponent<UiImage>()->color = {0, 0, 0, 0};
        auto* group = image->AddComponent<CanvasGroup>();
        group->alpha = 0;
        return group;
    }

    const glm::vec2 centre{640, 360};
    Canvas* canvas = nullptr;
    UiButton* button = nullptr;
    GameObject* pressedLook = nullptr;
    int clicks = 0;
};

TEST_F(UiPointerTest, TheOverlaySeesThePointerBeforeTheScene) {
    Tap(centre);
    EXPECT_EQ(clicks, 1);
    EXPECT_THAT(calls, ElementsAre("enter button", "down button", "up button", "click button"))
        << "the pressed look is a child image: its hits go to the button, and the piece behind gets none";
}

TEST_F(UiPointerTest, AButtonThatIsNotInteractableIgnoresThePointerButStillCoversTheScene) {
    button->interactable = false;
    MouseDown(centre);
    // The press gets a frame of its own so that the button's state and tint can be checked before
    // the release.
    Frame();
    EXPECT_FALSE(button->IsPressed());
    EXPECT_FALSE(button->IsHovered());
    EXPECT_EQ(button->GetComponent<UiImage>()->Tint(), button->disabledColor);
    MouseUp(centre);
    Frame();
    EXPECT_EQ(clicks, 0);
    EXPECT_THAT(calls, ElementsAre("enter button", "down button", "up button", "click button"))
        << "the events still reach the object, for widgets that check interactable themselves";

    button->interactable = true;
    // The button's own flag is on again here, so only the group on its canvas can hold the click
    // back.
    auto* group = canvas->gameObject->AddComponent<CanvasGroup>();
    group->interactable = false;
    Tap(centre);
    EXPECT_EQ(clicks, 0) << "a group above that is not interactable disables the button too";
    EXPECT_FALSE(button->IsInteractable());

    // The count reaches 1 with this tap, which shows that neither of the earlier attempts was
    // counted late.
    group->interactable = true;
    Tap(centre);
    EXPECT_EQ(clicks, 1);
}

TEST_F(UiPointerTest, ABlockingFaderBlocksTheOverlayAndTheSceneAlike) {
    CanvasGroup* fader = Fader();
    Frame();
    // Clears whatever was logged while the scene was being set up, so the empty log below speaks
    // only of the two taps.
    calls.clear();
    Tap(centre);
    // The button reaches 50 pixels above and below the centre, so 200 pixels away is well outside
    // it.
    Tap(PixelOf({0.0f, 0.0f, 0.0f}) + glm::vec2(0, 200)); // beside the button, still on nothing of the HUD
    EXPECT_EQ(clicks, 0);
    EXPECT_THAT(calls, IsEmpty()) << "neither the button nor the piece hears a thing through the fader";

    // The fader stays on top, and only this flag changes, which is enough to let the tap through
    // to the button.
    fader->blocksRaycasts = false;
    Tap(centre);
    EXPECT_EQ(clicks, 1);

    // Deactivating the object also takes away its pressed look, so nothing of the HUD is left at
    // the centre to catch the tap.
    button->gameObject->SetActive(false);
    calls.clear();
    Tap(centre);
    EXPECT_THAT(calls, ElementsAre("enter piece", "down piece", "up piece", "click piece"))
        << "with the fader see-through and the button gone, the scene gets the tap";
}

TEST_F(UiPointerTest, SlidingOffAButtonReleasesItWithoutAClick) {
    MouseDown(centre);
    Frame();
    EXPECT_TRUE(button->IsPressed());
    EXPECT_EQ(pressedLook->GetComponent<UiImage>()->Tint(), glm::vec4(1.0f))
        << "only the button's own image is its tint target";
    EXPECT_EQ(button->GetComponent<UiImage>()->Tint(), button->pressedColor);
    // The button covers 540 to 740 across and 310 to 410 down, so (20, 20) is far off it. The move
    // and the release are both sent before the next frame.
    MouseMove({20, 20});
    MouseUp({20, 20});
    Frame();
    EXPECT_FALSE(button->IsPressed());
    EXPECT_EQ(clicks, 0);
    // The tint has to return to normal as well, or the button would go on looking pressed.
    EXPECT_EQ(button->GetComponent<UiImage>()->Tint(), button->normalColor);
}

} // namespace
