// The touch list the game's gestures read, and the back key.
#include "PointerScene.h"
#include "engine/input/Input.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

using namespace rivulet::engine;
using rivulet::engine::testing::PointerScene;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

namespace {

class TouchTest : public ::testing::Test, protected PointerScene {};

// Follows one touch through its phases, a frame at a time. The two moves in one frame add up to a
// single delta: from (100, 100) by way of (110, 100) to (130, 95) is (30, -5). The ended touch
// stays in the list for one frame and is gone in the next.
TEST_F(TouchTest, TheHeldMouseIsTouchZeroWithItsMovementPerFrame) {
    MouseDown({100, 100});
    Frame();
    ASSERT_EQ(Input::TouchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).touchId, 0);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);

    MouseMove({110, 100});
    MouseMove({130, 95});
    Frame();
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Moved);
    EXPECT_EQ(Input::GetTouch(0).deltaPosition, glm::vec2(30, -5));

    Frame();
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Stationary);
    EXPECT_EQ(Input::GetTouch(0).deltaPosition, glm::vec2(0, 0));

    MouseUp({130, 95});
    Frame();
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
    Frame();
    EXPECT_EQ(Input::TouchCount(), 0);
    MouseMove({200, 200});
    Frame();
    EXPECT_EQ(Input::TouchCount(), 0) << "a mouse that is not held is no touch";
}

// The fingers move from 80 to 160 pixels apart within a frame. Subtracting each touch's delta from
// its position gives the earlier distance, so a gesture can find the zoom, here 160 / 80 = 2, from
// one frame's list.
TEST_F(TouchTest, TwoFingersGivePinchData) {
    Finger(SDL_FINGERDOWN, 501, {600, 360});
    Finger(SDL_FINGERDOWN, 502, {680, 360});
    Frame();
    Finger(SDL_FINGERMOTION, 501, {560, 360});
    Finger(SDL_FINGERMOTION, 502, {720, 360});
    Frame();

    ASSERT_EQ(Input::TouchCount(), 2);
    const Touch first = Input::GetTouch(0);
    const Touch second = Input::GetTouch(1);
    EXPECT_EQ(first.touchId, 1);
    EXPECT_EQ(second.touchId, 2);
    const float before =
        glm::distance(first.position - first.deltaPosition, second.position - second.deltaPosition);
    const float now = glm::distance(first.position, second.position);
    EXPECT_NEAR(before, 80.0f, 0.01f);
    EXPECT_NEAR(now, 160.0f, 0.01f);

    // Number 1 is free once the frame with the ended touch is over. The new finger gets that
    // number but stands behind finger 2 in the list, so a touch's index says nothing about its
    // number.
    Finger(SDL_FINGERUP, 501, {560, 360});
    Frame();
    Finger(SDL_FINGERDOWN, 503, {300, 300});
    Frame();
    EXPECT_EQ(Input::GetTouch(1).touchId, 1) << "a new finger takes the lowest free number";
}

TEST_F(TouchTest, EveryWheelStepIsReportedForItsFrameAndCtrlWheelAlsoPinches) {
    // Gives the wheel a place to act: the pinch further down is centred on this point.
    MouseMove({400, 300});
    SDL_Event wheel{};
    wheel.type = SDL_MOUSEWHEEL;
    wheel.wheel.preciseY = 1.0f;
    using Step = InputSystem::WheelStep;
    Send(wheel);
    wheel.wheel.preciseY = 0.25f; // a touchpad's fraction
    wheel.wheel.direction = SDL_MOUSEWHEEL_FLIPPED;
    // The modifier is set just for Send() and cleared before Frame(), so the step must record the
    // keys as they were when the event was handled.
    SDL_SetModState(KMOD_LSHIFT);
    Send(wheel);
    SDL_SetModState(KMOD_NONE);
    Frame();
    // A flipped direction negates the amount, so 0.25 is reported as -0.25. The two flags stand
    // for ctrl and shift, and the plain total is 1 - 0.25 = 0.75.
    EXPECT_THAT(input.WheelStepsThisFrame(),
                ElementsAre(Step{1.0f, false, false}, Step{-0.25f, false, true}));
    EXPECT_FLOAT_EQ(Input::PlainWheelSteps(), 0.75f);
    EXPECT_THAT(input.Touches(), IsEmpty()) << "a plain step is no pinch";

    wheel.wheel.preciseY = 1.0f;
    // The same event is sent again, so its direction has to be set back or the step would count as
    // negative.
    wheel.wheel.direction = SDL_MOUSEWHEEL_NORMAL;
    SDL_SetModState(KMOD_LCTRL);
    Send(wheel);
    SDL_SetModState(KMOD_NONE);
    Frame();
    EXPECT_THAT(input.WheelStepsThisFrame(), ElementsAre(Step{1.0f, true, false}));
    EXPECT_FLOAT_EQ(Input::PlainWheelSteps(), 0.0f);
    ASSERT_EQ(Input::TouchCount(), 2);
    const Touch a = Input::GetTouch(0);
    const Touch b = Input::GetTouch(1);
    // The pinch is a pair of made-up touches whose deltas put them at the base distance a frame
    // ago; one full step has spread them by PinchPixelsPerStep.
    EXPECT_FLOAT_EQ(glm::distance(a.position - a.deltaPosition, b.position - b.deltaPosition),
                    InputSystem::PinchBaseDistance);
    EXPECT_FLOAT_EQ(glm::distance(a.position, b.position),
                    InputSystem::PinchBaseDistance + InputSystem::PinchPixelsPerStep);
    EXPECT_EQ((a.position + b.position) * 0.5f, glm::vec2(400, 300));

    // Both the steps and the made-up touches last a single frame.
    Frame();
    EXPECT_THAT(input.Touches(), IsEmpty());
    EXPECT_THAT(input.WheelStepsThisFrame(), IsEmpty());
}

// Back counts on the release, and only if its press was seen here. Pressing alone raises nothing,
// and an auto-repeat in between does not make a second press.
TEST_F(TouchTest, BackIsPressedInTheFrameEscapeComesUp) {
    int raised = 0;
    input.BackPressed.Subscribe([&] { ++raised; });

    Key(SDL_KEYDOWN, SDLK_ESCAPE);
    Frame();
    EXPECT_FALSE(Input::BackPressedThisFrame());
    Key(SDL_KEYDOWN, SDLK_ESCAPE, 1); // auto-repeat is no new press
    Key(SDL_KEYUP, SDLK_ESCAPE);
    Frame();
    EXPECT_TRUE(Input::BackPressedThisFrame());
    EXPECT_EQ(raised, 1);
    Frame();
    EXPECT_FALSE(Input::BackPressedThisFrame());

    Key(SDL_KEYUP, SDLK_AC_BACK); // a release without its press (it went down in another window)
    Frame();
    EXPECT_FALSE(Input::BackPressedThisFrame());
    // A press and release within one frame still count. The total of 2 also shows that the lone
    // release above raised nothing.
    Key(SDL_KEYDOWN, SDLK_AC_BACK);
    Key(SDL_KEYUP, SDLK_AC_BACK);
    Frame();
    EXPECT_EQ(raised, 2);
}

} // namespace
