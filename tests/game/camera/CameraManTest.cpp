// The camera controller: the screen factor, how moves replace each other, the framing of
// each situation, the final-level view and the way back to the stock position.
#include "game/flow/GameRun.h"
#include "support/TestWorld.h"

#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Screen.h"
#include "game/camera/CameraFrame.h"
#include "game/camera/CameraMan.h"
#include "game/core/Style.h"
#include "game/scenery/CloudsParticles.h"

#include <gtest/gtest.h>

using namespace rivulet;
using game::CameraMan;
using rivulet::testing::GameRun;
using rivulet::testing::TestWorld;

namespace {

void ExpectNear(glm::vec3 actual, glm::vec3 expected, float tolerance = 1e-4f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

// The factor is the reference aspect divided by the screen's, held between 1 and 1.25. For 1280 x
// 800 that is 1.7778 / 1.6 = 1.1111. Portrait would give about 3.16 and is cut to 1.25, while 2560
// x 1080 would give 0.75 and is raised to 1.
TEST(CameraRateTest, NarrowerScreensThanSixteenByNineSeeMoreUpToAQuarter) {
    struct Case {
        int width, height;
        float rate;
    };
    const std::vector<Case> cases{
        {1920, 1080, 1.0f},   // the reference
        {1280, 800, 1.1111f}, // 16:10
        {1024, 768, 1.25f},   // 4:3 would be 1.333, held at the cap
        {1080, 1920, 1.25f},  // portrait
        {2560, 1080, 1.0f},   // 21:9 never sees less
    };
    for (const Case& c : cases)
        EXPECT_NEAR(CameraMan::ScreenRate(c.width, c.height, 1.777777f), c.rate, 1e-4f)
            << c.width << "x" << c.height;
}

TEST(CameraRateTest, TheFactorIsTakenFromTheScreenWhenTheControllerIsMadeAndScalesTheAuthoredSize) {
    // The screen size is global and outlives the test, so the old value is kept and put back for
    // the tests that follow.
    const glm::ivec2 before = engine::Screen::Size();
    engine::Screen::SetSize({1024, 768});
    TestWorld world;
    engine::GameObject* object = engine::GameObject::Create("Camera");
    auto* camera = object->AddComponent<engine::Camera>();
    camera->SetOrthographicSize(5.5f);
    auto* cameraMan = object->AddComponent<CameraMan>();
    cameraMan->mainCamera = camera;
    // The controller takes its factor in this first step, so the screen size, the camera and its
    // authored size must all be set before it.
    world.Step();
    // The size is restored before the checks on purpose: the factor must still be 1.25 afterwards,
    // which shows that it was stored and is not worked out again from the current screen.
    engine::Screen::SetSize(before);
    EXPECT_FLOAT_EQ(cameraMan->cameraRate(), 1.25f);
    EXPECT_FLOAT_EQ(camera->OrthographicSize(), 5.5f * 1.25f);
    EXPECT_FLOAT_EQ(cameraMan->AdjustFloatToScreen(4.0f), 5.0f);
}

// A camera controller on its own, at 1280 x 720 (factor 1).
class CameraMoveTest : public ::testing::Test {
protected:
    // The camera gets its size and the controller its fields before the first step, because that
    // step multiplies the authored size by the screen factor. With a factor of 1 the size stays
    // 5.5, so the tests can count on it.
    CameraMoveTest() {
        engine::GameObject* object = engine::GameObject::Create("Camera");
        object->transform.SetPosition(start);
        camera = object->AddComponent<engine::Camera>();
        camera->SetOrthographic(true);
        camera->SetOrthographicSize(5.5f);
        cameraMan = object->AddComponent<CameraMan>();
        cameraMan->mainCamera = camera;
        cameraMan->startCameraPos = start;
        world.Step();
    }

    // The move starts from wherever the camera stands at the time of the call, in position and in
    // size. This is what lets one move take over from another without a jump.
    void Move(glm::vec3 to, float sizeTo, float duration) {
        cameraMan->StopOldAndStartNew(cameraMan->MoveCamera(
            camera, camera->transform->Position(), to, camera->OrthographicSize(), sizeTo, linear, duration));
    }

    // Declared first so that the world exists before the constructor body creates objects in it,
    // and is destroyed after the other members.
    TestWorld world;
    const glm::vec3 start{0.0f, 10.0f, -8.0f};
    const engine::Curve linear = engine::Curve::Linear(0.0f, 0.0f, 1.0f, 1.0f);
    engine::Camera* camera = nullptr;
    CameraMan* cameraMan = nullptr;
};

TEST_F(CameraMoveTest, AMoveEndsExactlyOnItsTargetAndRecordsWhereItBegan) {
    Move({4.0f, 10.0f, -8.0f}, 3.6f, 0.5f);
    world.Step(15);
    // The first step is taken when the move starts: 16 of its 30 frames are done.
    EXPECT_NEAR(camera->transform->Position().x, 4.0f * 16.0f / 30.0f, 1e-3f);
    // The size follows the same progress as the position: 5.5 - 3.6 = 1.9 to cover, 16 of 30
    // frames done, so about 4.49.
    EXPECT_NEAR(camera->OrthographicSize(), 5.5f - 1.9f * 16.0f / 30.0f, 1e-3f);
    // This runs well past the end of the move, so the checks also show that the camera stops on
    // its target instead of overshooting.
    world.StepSeconds(0.5f);
    ExpectNear(camera->transform->Position(), {4.0f, 10.0f, -8.0f});
    EXPECT_NEAR(camera->OrthographicSize(), 3.6f, 1e-4f);
    EXPECT_FLOAT_EQ(cameraMan->currentOrtSize, 3.6f);
    ExpectNear(cameraMan->cameraLastPos, start);
}

// With no duration the position jumps and both records are updated, but the camera keeps its size.
// Afterwards currentOrtSize says 3.6 while the camera still shows 5.5, so the two cannot be taken
// as equal after such a move.
TEST_F(CameraMoveTest, AMoveOfNoDurationJumpsToItsTargetButLeavesTheSize) {
    camera->transform->SetPosition({1.0f, 2.0f, 3.0f});
    Move({4.0f, 10.0f, -8.0f}, 3.6f, 0.0f);
    ExpectNear(camera->transform->Position(), {4.0f, 10.0f, -8.0f});
    ExpectNear(cameraMan->cameraLastPos, {1.0f, 2.0f, 3.0f});
    EXPECT_FLOAT_EQ(cameraMan->currentOrtSize, 3.6f);
    EXPECT_FLOAT_EQ(camera->OrthographicSize(), 5.5f);
}

TEST_F(CameraMoveTest, ANewMoveTakesOverFromWhereTheOldOneStands) {
    Move({10.0f, 10.0f, -8.0f}, 3.0f, 1.0f);
    world.StepSeconds(0.5f);
    const glm::vec3 midway = camera->transform->Position();
    const float midSize = camera->OrthographicSize();
    // Half of a one-second move over 10 units stands near x = 5. The wide bounds just make sure
    // that the old move is really under way and not finished when the new one starts.
    ASSERT_GT(midway.x, 3.0f);
    ASSERT_LT(midway.x, 7.0f);

    Move({0.0f, 10.0f, -8.0f}, 6.0f, 1.0f);
    ExpectNear(cameraMan->cameraLastPos, midway);
    // The new move heads back towards 0, so x can only fall. If the old move were still running it
    // would pull the camera towards 10, and the largest x seen would pass the midway point. Ninety
    // frames cover the whole new move.
    float furthest = midway.x;
    for (int frame = 0; frame < 90; ++frame) {
        world.Step();
        furthest = std::max(furthest, camera->transform->Position().x);
    }
    EXPECT_NEAR(furthest, midway.x, 1e-4f) << "the old move never runs again";
    ExpectNear(camera->transform->Position(), {0.0f, 10.0f, -8.0f});
    EXPECT_NEAR(camera->OrthographicSize(), 6.0f, 1e-4f);
    EXPECT_FLOAT_EQ(cameraMan->currentOrtSize, 6.0f);
    EXPECT_GT(midSize, 3.0f);
}

// The start (0, 10, -8) is sqrt(164), about 12.81, from the origin, and so is (8, -10, 0). A true
// result therefore means the right distance and not the right place. Moving out by one percent
// adds about 0.13, which is enough to be told apart.
TEST_F(CameraMoveTest, TheStockPositionIsTestedByDistanceFromTheOriginOnly) {
    EXPECT_TRUE(cameraMan->IsInStockPosition());
    camera->transform->SetPosition({8.0f, -10.0f, 0.0f}); // as far from the origin, elsewhere
    EXPECT_TRUE(cameraMan->IsInStockPosition());
    camera->transform->SetPosition(start * 1.01f);
    EXPECT_FALSE(cameraMan->IsInStockPosition());
}

// The controller in the real start-up scene, after an ordinary start into the menu.
class CameraSituationTest : public ::testing::Test {
protected:
    CameraSituationTest() {
        engine::PersistentKeys::SetInt(game::Tags::FIRST_START, 0);
        run.Boot();
        run.RunUntilSettled("Menu");
        // The objects are looked up after the menu has settled. The tests keep using these plain
        // pointers across scene changes, so they rely on the loader, the camera and the clouds
        // outliving a scene.
        loader = game::LevelLoader::Instance();
        cameraMan = loader->cameraMan();
        camera = cameraMan->mainCamera.get();
        clouds = cameraMan->clouds();
        duration = game::Style::Instance()->style.cameraAnimDuration;
        dialogDelay = game::Style::Instance()->style.dialogDelay;
    }

    // Both switches have to be on, the particle system's own state and its emission module, so
    // turning off either one counts as no clouds.
    bool CloudsEmitting() const { return clouds->ps->IsEmitting() && clouds->ps->emission.enabled; }

    TestWorld install;
    GameRun run;
    game::LevelLoader* loader = nullptr;
    CameraMan* cameraMan = nullptr;
    engine::Camera* camera = nullptr;
    game::CloudsParticles* clouds = nullptr;
    float duration = 0.0f;
    float dialogDelay = 0.0f;
};

TEST_F(CameraSituationTest, EachSceneIsFramedAtItsSizeAfterTheCloudsCoveredTheChange) {
    // The camera is moved half a unit aside so that its return to the stock position is a visible
    // change.
    camera->transform->SetPosition(cameraMan->startCameraPos + glm::vec3(0.5f, 0.0f, 0.0f));
    cameraMan->BeforeLoadLevel(nullptr);
    EXPECT_TRUE(CloudsEmitting());
    // The extra tenth of a second lets the animation end even when its duration is not a whole
    // number of frames.
    run.StepSeconds(duration + 0.1f);
    ExpectNear(camera->transform->Position(), cameraMan->startCameraPos);
    EXPECT_NEAR(camera->OrthographicSize(), CameraMan::kTransitionSize, 1e-4f);

    struct Case {
        std::string scene;
        float size;
    };
    for (const Case& c : {Case{"LevelScene", CameraMan::kLevelSize}, Case{"Menu", CameraMan::kMenuSize}}) {
        // The size, position and clouds are set wrong before each case, so the results must come
        // from AfterLevelLoad and not from the case before. The position is right at once, while
        // the size takes the length of the animation.
        camera->SetOrthographicSize(CameraMan::kTransitionSize);
        camera->transform->SetPosition({3.0f, 3.0f, 3.0f});
        clouds->StartParticles();
        cameraMan->AfterLevelLoad(c.scene);
        ExpectNear(camera->transform->Position(), cameraMan->startCameraPos);
        EXPECT_FALSE(CloudsEmitting()) << c.scene;
        run.StepSeconds(duration + 0.1f);
        EXPECT_NEAR(camera->OrthographicSize(), c.size, 1e-4f) << c.scene;
        EXPECT_FLOAT_EQ(cameraMan->currentOrtSize, c.size);
    }

    // The same wrong state is set up again, but this time the position has to stay wrong: a scene
    // name the controller does not frame leaves the camera where it is.
    camera->transform->SetPosition({3.0f, 3.0f, 3.0f});
    clouds->StartParticles();
    cameraMan->AfterLevelLoad("demoscene");
    EXPECT_FALSE(CloudsEmitting()) << "any other scene only sends the clouds away";
    ExpectNear(camera->transform->Position(), {3.0f, 3.0f, 3.0f});
}

TEST_F(CameraSituationTest, TheLastLevelOfAChapterEndsOnTheChaptersViewAndLeavesFromTheStockPosition) {
    // The last index is taken from the loader's count, so the test keeps aiming at the final level
    // if levels are added.
    loader->StartLevel(nullptr, 0, loader->CurrentLevelsCount() - 1);
    ASSERT_TRUE(run.RunUntilSwitchedTo("LevelScene"));
    run.StepSeconds(duration + 0.1f);
    ASSERT_TRUE(loader->IsTheFinalOfAChapter());

    cameraMan->OnLevelPassed();
    run.StepSeconds(2.0f * duration);
    EXPECT_GT(glm::distance(camera->transform->Position(), loader->FinalLevelCameraMoveTo()), 0.1f)
        << "the final view takes two and a half moves' time";
    EXPECT_FALSE(CloudsEmitting()) << "the veil waits three dialog delays";
    // Two durations have already passed, so this brings the total to three dialog delays plus a
    // tenth of a second, just after the veil is due.
    run.StepSeconds(3.0f * dialogDelay - 2.0f * duration + 0.1f);
    EXPECT_TRUE(CloudsEmitting());
    EXPECT_NEAR(clouds->ps->emission.rateOverTimeMultiplier,
                clouds->stockEmissionRate * game::CloudsParticles::kDialogEmission, 1e-3f);
    // At least two durations have gone by, so 0.6 more brings the total past the two and a half
    // that the final view needs.
    run.StepSeconds(0.6f * duration);
    ExpectNear(camera->transform->Position(), loader->FinalLevelCameraMoveTo());
    EXPECT_NEAR(camera->OrthographicSize(), CameraMan::kDialogSize, 1e-4f);

    glm::vec3 atUnload{0.0f};
    // The position has to be sampled at the moment of unloading. Loading the menu puts the camera
    // on the stock position anyway, so a check made after the switch would pass even if the camera
    // had left from somewhere else.
    game::SceneController::Instance()->BeforeSceneUnload.Subscribe(
        [&](const std::string&) { atUnload = camera->transform->Position(); });
    loader->BackToMenu();
    ASSERT_TRUE(run.RunUntilSwitchedTo("Menu"));
    ExpectNear(atUnload, cameraMan->startCameraPos);
}

// The dialog move records where it began, and a restart goes back there. The position comes back
// but the size does not: the camera was at 3.1 before the dialog and ends at kLevelSize.
TEST_F(CameraSituationTest, ARestartReturnsToWhereTheDialogMoveBeganAtThePlaySize) {
    loader->StartLevel(nullptr, 0, 1);
    ASSERT_TRUE(run.RunUntilSwitchedTo("LevelScene"));
    run.StepSeconds(duration + 0.1f);
    const glm::vec3 panned = cameraMan->startCameraPos + glm::vec3(0.6f, -0.4f, 0.0f);
    camera->transform->SetPosition(panned);
    camera->SetOrthographicSize(3.1f);

    cameraMan->OnLevelPassed();
    run.StepSeconds(duration + 0.1f);
    ExpectNear(camera->transform->Position(), panned); // not the final level: the dialog zoom stays in place
    EXPECT_NEAR(camera->OrthographicSize(), CameraMan::kDialogSize, 1e-4f);
    // The dialog left the camera on the panned spot, so it is moved away here. Otherwise the
    // return could not be told from standing still.
    camera->transform->SetPosition(cameraMan->startCameraPos);

    int skyClear = 0;
    // The subscription is made before the restart so that no event is missed. If the sky does not
    // clear within the limit of 900, the count stays 0 and the check at the end fails.
    clouds->SkyBecomeClear.Subscribe([&] { ++skyClear; });
    cameraMan->OnClickRestart();
    EXPECT_FALSE(CloudsEmitting());
    run.StepSeconds(duration + 0.1f);
    ExpectNear(camera->transform->Position(), panned);
    EXPECT_NEAR(camera->OrthographicSize(), CameraMan::kLevelSize, 1e-4f);
    run.RunUntil([&] { return skyClear > 0; }, 900);
    EXPECT_EQ(skyClear, 1) << "play resumes at the next sky-clear";
}

} // namespace

namespace {

// The fit itself, on a camera looking straight ahead from the origin at a square picture.
TEST(CameraFitTest, TheSmallestSizeThatKeepsEveryShapeInsideTheMarginsAndClear) {
    using rivulet::game::FitOrthographicSize;
    using rivulet::game::FrameSpec;
    // glm takes w first, so this is the identity rotation, and the square at z = 5 lies straight
    // ahead.
    const glm::quat ahead(1.0f, 0.0f, 0.0f, 0.0f);
    // A unit square around the view's middle, 2 units wide.
    const std::vector<glm::vec3> square{{-1, -1, 5}, {1, -1, 5}, {-1, 1, 5}, {1, 1, 5}};
    // least is the smallest size the fit may return, and size is the one expected.
    struct Case {
        const char* what;
        FrameSpec spec;
        float least;
        float size;
    };
    // The size is half the picture's height, so at size s the square reaches 1 / (2 s) either side
    // of the middle. A margin of 0.1 leaves 0.4, which gives s = 1.25; a least size of 3 already
    // exceeds that and is returned as it is. In the last case, at 1.2, the left edge stands at 0.5
    // - 1 / 2.4 = 0.083, clear of the band that ends at 0.05.
    const Case cases[] = {
        {"the authored size is enough", {{square}, 0.1f, {}}, 3.0f, 3.0f},
        {"the margins need more: 1 / (1 - 2 x 0.1)", {{square}, 0.1f, {}}, 0.5f, 1.25f},
        // The square's rectangle may not reach the top quarter of the picture: its top edge
        // stands at 0.5 - 1 / (2 s) = 0.25.
        {"clear of a band along the top", {{square}, 0.0f, {{{0.0f, 0.0f}, {1.0f, 0.25f}}}}, 0.5f, 2.0f},
        // A band beside the square keeps nothing from the shape.
        {"a band the shape never reaches", {{square}, 0.0f, {{{0.0f, 0.0f}, {0.05f, 1.0f}}}}, 1.2f, 1.2f},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(FitOrthographicSize(c.spec, glm::vec3(0.0f), ahead, 1.0f, c.least), c.size, 1e-3f)
            << c.what;
    // An area over the view's middle cannot be kept clear: the fit stops at a size far out.
    const FrameSpec blocked{{square}, 0.0f, {{{0.45f, 0.45f}, {0.55f, 0.55f}}}};
    // The square surrounds the middle of the view, so its rectangle covers that point at any size,
    // and zooming out cannot free the area. The check asks for a large result and not an exact
    // one; what matters is that the search ends.
    EXPECT_GT(FitOrthographicSize(blocked, glm::vec3(0.0f), ahead, 1.0f, 1.0f), 100.0f);
}

} // namespace
