// The press, release and click rules on 3D colliders, driven by SDL events through the
// bridge, the ray from the camera and the components' callbacks.
#include "PointerScene.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

using namespace rivulet::engine;
using rivulet::engine::testing::PointerScene;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

namespace {

// Inherits the scene as well, so tests call its helpers and read its log as their own members.
class PointerTest : public ::testing::Test, protected PointerScene {
protected:
    // Sets two boxes side by side, three units apart, and runs one frame before there is any
    // input. That frame logs nothing, so the lists expected below start with the test's own
    // events.
    PointerTest() {
        piece = Piece("piece", {0.0f, 0.0f, 0.0f});
        Piece("other", {3.0f, 0.0f, 0.0f});
        onPiece = PixelOf({0.0f, 0.0f, 0.0f});
        onOther = PixelOf({3.0f, 0.0f, 0.0f});
        Frame();
    }
    GameObject* piece = nullptr;
    // Pixels worked out once, for where the boxes stand at the start. They do not follow a box
    // that moves later.
    glm::vec2 onPiece, onOther;
    const glm::vec2 onNothing{20.0f, 20.0f};
};

// No mouse move is sent first: the press brings its own position, so the enter comes in the same
// frame and ahead of the down.
TEST_F(PointerTest, PressAndReleaseOverAColliderClickIt) {
    Tap(onPiece);
    EXPECT_THAT(calls, ElementsAre("enter piece", "down piece", "up piece", "click piece"));
}

// The move and the release fall into one frame. The hover passes to the other box first, yet the
// up still goes to the object that took the press.
TEST_F(PointerTest, ReleaseElsewhereSendsUpToThePressedObjectWithoutAClick) {
    MouseDown(onPiece);
    Frame();
    MouseMove(onOther);
    MouseUp(onOther);
    Frame();
    EXPECT_THAT(calls, ElementsAre("enter piece", "down piece", "exit piece", "enter other", "up piece"));
}

TEST_F(PointerTest, ReleaseOverAColliderWithoutItsPressIsNoClick) {
    MouseDown(onNothing);
    Frame();
    MouseMove(onPiece);
    MouseUp(onPiece);
    Frame();
    EXPECT_THAT(calls, ElementsAre("enter piece"));
}

// From the camera at z = -10 the hidden box is nearest, then the front one, then the piece. A
// disabled collider neither takes the press nor shields what is behind it.
TEST_F(PointerTest, TheNearestEnabledColliderOnTheRayTakesThePress) {
    Piece("front", {0.0f, 0.0f, -3.0f});
    GameObject* hidden = Piece("hidden", {0.0f, 0.0f, -6.0f});
    hidden->GetComponent<BoxCollider>()->SetEnabled(false);
    Tap(onPiece);
    EXPECT_THAT(calls, ElementsAre("enter front", "down front", "up front", "click front"));
}

TEST_F(PointerTest, AnObjectDestroyedDuringThePressGetsNothingMore) {
    MouseDown(onPiece);
    Frame();
    Destroy(piece);
    Frame();
    // Drops whatever was logged up to and including the frame of the destruction; the test is
    // about what comes afterwards.
    calls.clear();
    MouseUp(onPiece);
    Frame();
    EXPECT_THAT(calls, IsEmpty());
}

// The lost focus ends both the press and the hover, hence the up and the exit. The late release
// then only shows where the mouse is, which gives a new enter but no second up.
TEST_F(PointerTest, LosingTheFocusReleasesThePressWithoutAClick) {
    MouseDown(onPiece);
    Frame();
    SDL_Event focus{};
    focus.type = SDL_WINDOWEVENT;
    focus.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
    Send(focus);
    Frame();
    MouseUp(onPiece); // the button comes up after the focus returns: no press is running
    Frame();
    EXPECT_THAT(calls, ElementsAre("enter piece", "down piece", "up piece", "exit piece", "enter piece"));
}

// The pointer's hover follows what moves under a still mouse, frame by frame; a still scene
// is not searched again each frame, yet nothing is missed.
TEST_F(PointerTest, AThingMovingUnderAStillMouseIsEnteredAndLeftAsItMoves) {
    MouseMove(onPiece);
    Frame();
    piece->transform.SetPosition({0.0f, 9.0f, 0.0f});
    Frame();
    // Thirty still frames must add nothing to the log, and the move back afterwards must still be
    // noticed.
    for (int i = 0; i < 30; ++i)
        Frame();
    piece->transform.SetPosition({0.0f, 0.0f, 0.0f});
    Frame();
    EXPECT_THAT(calls, ElementsAre("enter piece", "exit piece", "enter piece"));
}

// The system's finger id 77 becomes touch number 1. The mouse is number 0, which the log leaves
// untagged. Lifting the finger ends the hover, so an exit follows the click.
TEST_F(PointerTest, AFingerTapsLikeTheMouseAndHoversOnlyWhileDown) {
    Finger(SDL_FINGERDOWN, 77, onPiece);
    Frame();
    Finger(SDL_FINGERUP, 77, onPiece);
    Frame();
    EXPECT_THAT(calls, ElementsAre("enter piece #1", "down piece #1", "up piece #1", "click piece #1",
                                   "exit piece #1"));
}

// The first finger's press still ends with an up and an exit, so the piece is not left pressed.
// The second finger lands on the other box without sending it any callback.
TEST_F(PointerTest, ASecondFingerTurnsThePressIntoAGestureThatNeverClicks) {
    Finger(SDL_FINGERDOWN, 1, onPiece);
    Frame();
    Finger(SDL_FINGERDOWN, 2, onOther);
    Frame();
    Finger(SDL_FINGERUP, 2, onOther);
    Finger(SDL_FINGERUP, 1, onPiece);
    Frame();
    EXPECT_THAT(calls, ElementsAre("enter piece #1", "down piece #1", "up piece #1", "exit piece #1"));
}

// SDL can report one touch also as a mouse event, and one mouse press also as a finger event,
// marking such copies with these special ids. Taking both would count a single press twice.
TEST_F(PointerTest, SyntheticEventsOfTheOtherKindAreDropped) {
    SDL_Event fromTouch = MouseButton(SDL_MOUSEBUTTONDOWN, onPiece);
    fromTouch.button.which = SDL_TOUCH_MOUSEID;
    EXPECT_FALSE(bridge.Handle(fromTouch));

    SDL_Event fromMouse{};
    fromMouse.type = SDL_FINGERDOWN;
    fromMouse.tfinger.touchId = SDL_MOUSE_TOUCHID;
    EXPECT_FALSE(bridge.Handle(fromMouse));

    Frame();
    EXPECT_THAT(input.Touches(), IsEmpty());
    EXPECT_THAT(calls, IsEmpty());
}

} // namespace
