// The window loop on a hidden offscreen window (Mesa): it paces frames and draws only
// what changed. Skipped where no GL context can be had.

#include "engine/app/FrameLoop.h"
#include "engine/app/Application.h"
#include "engine/app/HeadlessRunner.h"
#include "engine/app/Window.h"
#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Primitives.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/gl/GlRenderBackend.h"

#include <chrono>
#include <gtest/gtest.h>

namespace rivulet::engine {
namespace {

// Moves its object a little every frame, like any animation would.
class Drifter : public Component {
protected:
    void Update() override { transform->Translate({0.01f, 0, 0}); }
};

class FrameLoopTest : public ::testing::Test {
protected:
    void SetUp() override {
        WindowOptions options;
        options.size = {96, 64};
        options.hidden = true;
        options.vsync = false;
        options.offscreen = true;
        auto opened = Window::Open(options);
        if (!opened) GTEST_SKIP() << opened.error().message;
        window = std::move(opened).value();
        renderer = std::make_unique<RenderSystem>(world, std::make_unique<gl::GlRenderBackend>(true));
        GameObject::Create("camera")->AddComponent<Camera>();
        Application::ResetQuit();
    }
    void TearDown() override { renderer.reset(); }

    World world;
    std::unique_ptr<Window> window;
    std::unique_ptr<RenderSystem> renderer;
};

TEST_F(FrameLoopTest, AStillSceneIsDrawnOnceWhileTheWorldKeepsStepping) {
    FrameLoop loop(world, *window, *renderer);
    EXPECT_EQ(loop.Run(12), 12);
    EXPECT_EQ(world.time.frameCount, 12u);
    EXPECT_EQ(loop.FramesDrawn(), 1u);
}

TEST_F(FrameLoopTest, SomethingMovingIsDrawnEveryFrame) {
    GameObject* drifter = GameObject::Create("drifter");
    drifter->AddComponent<Drifter>();
    drifter->AddComponent<MeshFilter>()->SetSharedMesh(Primitives::Box(glm::vec3(1.0f)));
    drifter->AddComponent<MeshRenderer>();
    drifter->transform.SetPosition({0, 0, 5});
    FrameLoop loop(world, *window, *renderer);
    loop.Run(6);
    EXPECT_EQ(loop.FramesDrawn(), 6u);
}

TEST_F(FrameLoopTest, TheLimiterHoldsTheTargetFrameRate) {
    world.time.targetFrameRate = 50;
    FrameLoop loop(world, *window, *renderer);
    const auto start = std::chrono::steady_clock::now();
    loop.Run(11);
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    // Ten full intervals of 20 ms lie between the first and the last frame's start. Only
    // the lower bound is the limiter's promise; how much longer a loaded machine takes
    // is not.
    EXPECT_GE(seconds, 0.19);
}

TEST_F(FrameLoopTest, QuittingEndsTheLoopBeforeTheNextFrame) {
    Application::Quit();
    FrameLoop loop(world, *window, *renderer);
    EXPECT_EQ(loop.Run(100), 0);
    Application::ResetQuit();
}

TEST(Application, FocusChangesAreRaisedOnce) {
    std::vector<bool> seen;
    const uint64_t id = Application::FocusChanged().Subscribe([&](bool focused) { seen.push_back(focused); });
    Application::SetFocused(true);
    Application::SetFocused(false);
    Application::SetFocused(false);
    Application::SetFocused(true);
    Application::FocusChanged().Unsubscribe(id);
    EXPECT_EQ(seen, (std::vector<bool>{false, true}));
}

TEST(HeadlessRunner, StepsTheWorldAtItsFixedFrameTime) {
    World world;
    HeadlessRunner runner(world, 0.02f);
    runner.Step(50);
    EXPECT_EQ(world.time.frameCount, 50u);
    EXPECT_NEAR(world.time.unscaledTime, 1.0, 1e-4);
    int frames = 0;
    EXPECT_TRUE(runner.RunUntil([&] { return ++frames == 3; }, 10));
}

} // namespace
} // namespace rivulet::engine
