// The player's nudges of the view: bounded pinch, wheel and drag, the slow-drag rule, and
// no effect outside the level scene.
#include "support/OverlayUp.h"
#include "support/TestWorld.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/input/InputSystem.h"
#include "engine/render/Camera.h"
#include "game/camera/CameraMan.h"
#include "game/camera/PanAndZoom.h"

#include <gtest/gtest.h>

using namespace rivulet;

namespace {

// Each test gets its own world with a camera at the stock position and size 3.6, in an active
// level scene. The helpers queue input and then step the world, so the components see one change
// per frame, as in play.
class PanAndZoomTest : public ::testing::Test {
protected:
    PanAndZoomTest() {
        world.world.scenes.Register("LevelScene", [](engine::Scene&) {});
        world.world.scenes.Register("Menu", [](engine::Scene&) {});
        world.LoadScene("LevelScene");
        engine::GameObject* object = engine::GameObject::Create("Camera");
        object->transform.SetLocalPosition(stock);
        camera = object->AddComponent<engine::Camera>();
        camera->SetOrthographic(true);
        camera->SetOrthographicSize(3.6f);
        cameraMan = object->AddComponent<game::CameraMan>();
        cameraMan->mainCamera = camera;
        auto* panAndZoom = object->AddComponent<game::PanAndZoom>();
        panAndZoom->camera = camera;
        panAndZoom->cameraMan = cameraMan;
        world.Step();
        // Set after the first frame, so nothing that frame does to the field can shift the band.
        // The tests expect sizes from one unit below this value to half a unit above it, here 2.6
        // to 4.1.
        cameraMan->currentOrtSize = 3.6f;
    }

    // One finger moving by `step` pixels a frame for `frames` frames.
    void Drag(glm::vec2 step, int frames) {
        glm::vec2 at{640.0f, 360.0f};
        // The press gets a frame of its own, so the first move already has an earlier position to
        // be measured from.
        input.FingerDown(1, at);
        world.Step();
        for (int i = 0; i < frames; ++i) {
            at += step;
            input.FingerMoved(1, at);
            world.Step();
        }
        input.FingerUp(1, at);
        world.Step();
    }

    // Two fingers on a horizontal line, their distance changing by `spread` a frame.
    void Pinch(float startDistance, float spread, int frames) {
        glm::vec2 left{640.0f - startDistance * 0.5f, 360.0f};
        glm::vec2 right{640.0f + startDistance * 0.5f, 360.0f};
        input.FingerDown(1, left);
        input.FingerDown(2, right);
        world.Step();
        for (int i = 0; i < frames; ++i) {
            // Each finger takes half the spread, which keeps the midpoint at x 640. A spread of 40
            // moves each finger 20 pixels a frame.
            left.x -= spread * 0.5f;
            right.x += spread * 0.5f;
            input.FingerMoved(1, left);
            input.FingerMoved(2, right);
            world.Step();
        }
        input.FingerUp(1, left);
        input.FingerUp(2, right);
        world.Step();
    }

    // Wheel notches, each in a frame of its own.
    void Wheel(float steps, int notches, bool ctrl = false) {
        for (int i = 0; i < notches; ++i) {
            input.MouseWheel(steps, ctrl);
            world.Step();
        }
    }

    rivulet::testing::TestWorld world;
    // Built from the world, so it has to be declared after it; members are constructed in this
    // order and destroyed in reverse.
    engine::InputSystem input{world.world};
    const glm::vec3 stock{0.25f, 12.0f, -8.0f};
    engine::Camera* camera = nullptr;
    game::CameraMan* cameraMan = nullptr;
};

TEST_F(PanAndZoomTest, ASlowDragDoesNotMoveTheCamera) {
    // Ten pixels on each axis is a diagonal of about 14, yet it must not count, while 11 along one
    // axis does in the next test. The 300 pixels covered per axis make no difference either: speed
    // is judged by the frame, not by the total.
    Drag({10.0f, -10.0f}, 30);
    EXPECT_EQ(camera->transform->LocalPosition(), stock);
}

TEST_F(PanAndZoomTest, AFastDragMovesTheCameraAgainstTheFingerWithinAUnit) {
    Drag({11.0f, 0.0f}, 3);
    const float nudged = camera->transform->LocalPosition().x;
    EXPECT_LT(nudged, stock.x) << "the scene follows the finger";

    // 120 frames of 60 pixels run far past the limit. The second drag starts from the nudged
    // position, but the limit is still measured from the stock one: x ends at 1.25 and y at 13.
    Drag({-60.0f, 60.0f}, 120); // far left and down on screen
    const glm::vec3 position = camera->transform->LocalPosition();
    EXPECT_FLOAT_EQ(position.x, stock.x + 1.0f);
    EXPECT_FLOAT_EQ(position.y, stock.y + 1.0f) << "a finger moving down the screen lifts the camera";
    EXPECT_FLOAT_EQ(position.z, stock.z);
}

TEST_F(PanAndZoomTest, PinchingStaysWithinTheBandAroundTheCurrentFraming) {
    Pinch(200.0f, 40.0f, 60);
    EXPECT_FLOAT_EQ(camera->OrthographicSize(), 3.6f - 1.0f) << "spreading zooms in, one unit at most";
    // The distance shrinks from 700 to 100 pixels, so the fingers never cross. The size has to
    // travel from 2.6 up to 4.1.
    Pinch(700.0f, -10.0f, 60);
    EXPECT_FLOAT_EQ(camera->OrthographicSize(), 3.6f + 0.5f) << "pinching zooms out, half a unit at most";

    // The band becomes 4.5 to 6, which leaves the current 4.1 below it. The size must rise to 4.5
    // though the fingers never move.
    cameraMan->currentOrtSize = 5.5f; // a new framing moves the band with it
    Pinch(0.0f, 0.0f, 2);
    EXPECT_FLOAT_EQ(camera->OrthographicSize(), 5.5f - 1.0f)
        << "fingers on one spot do not zoom, but the band still holds";
}

TEST_F(PanAndZoomTest, APlainWheelNotchZoomsByAStepWithinTheBand) {
    // Taken from the component, so the expected sizes follow a change of the constant. The two
    // band cases need twenty notches to cover a full unit, which holds for a step of 0.05 or more.
    const float step = game::PanAndZoom::kWheelZoomPerStep;
    const struct {
        const char* what;
        float steps;
        int notches;
        float size;
    } cases[] = {
        {"a notch away from the player zooms in", 1.0f, 1, 3.6f - step},
        {"a notch towards the player zooms out", -1.0f, 1, 3.6f + step},
        {"a touchpad's fractions add up", 0.5f, 2, 3.6f - step},
        {"zooming in stops at the band", 1.0f, 20, 3.6f - 1.0f},
        {"zooming out stops at the band", -1.0f, 20, 3.6f + 0.5f},
    };
    for (const auto& wheel : cases) {
        // The rows share one camera; without the reset the second row would start a step closer
        // and end at 3.6.
        camera->SetOrthographicSize(3.6f);
        Wheel(wheel.steps, wheel.notches);
        EXPECT_FLOAT_EQ(camera->OrthographicSize(), wheel.size) << wheel.what;
    }
}

TEST_F(PanAndZoomTest, CtrlWheelStillZoomsAsAPinchAndADialogStopsThePlainWheel) {
    Wheel(1.0f, 1, true);
    // Only the pinch's share is subtracted. If the notch also counted as a plain wheel step, the
    // size would come out smaller.
    const float pinched = 3.6f - engine::InputSystem::PinchPixelsPerStep * engine::Time::DeltaTime();
    EXPECT_FLOAT_EQ(camera->OrthographicSize(), pinched) << "as the emulated pinch, and only as that";

    engine::GameObject::Create("Dialog")->AddComponent<rivulet::testing::OverlayUp>();
    // Gives the dialog a frame to come up before the wheel turns. The size must then stay at the
    // pinched value.
    world.Step();
    Wheel(1.0f, 3);
    EXPECT_FLOAT_EQ(camera->OrthographicSize(), pinched) << "the board waits under a dialog";
}

TEST_F(PanAndZoomTest, OutsideTheLevelSceneNeitherGestureDoesAnything) {
    world.LoadScene("Menu");
    world.world.scenes.SetActiveScene(world.world.scenes.GetSceneByName("Menu"));
    // These gestures are all strong enough to move or zoom the camera in the level scene, so the
    // unchanged values come down to the active scene.
    Drag({-60.0f, 60.0f}, 20);
    Pinch(200.0f, 40.0f, 20);
    Wheel(1.0f, 3);
    EXPECT_EQ(camera->transform->LocalPosition(), stock);
    EXPECT_FLOAT_EQ(camera->OrthographicSize(), 3.6f);
}

} // namespace
