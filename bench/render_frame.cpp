// Frame cost of the built-in test scene: drawn by the GL backend offscreen (Mesa), and
// assembled for the null backend (the CPU side of every drawn frame), plus the cost of a
// frame in which nothing visible changed.

#include "engine/app/HeadlessRunner.h"
#include "engine/app/TestScene.h"
#include "engine/app/Window.h"
#include "engine/core/World.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Screen.h"
#include "engine/render/gl/GlRenderBackend.h"

#include <benchmark/benchmark.h>

namespace {

using namespace rivulet::engine;

constexpr glm::ivec2 FrameSize{1280, 720};
constexpr float FrameSeconds = 1.0f / 60.0f;

void LoadTestScene(World& world) {
    TestScene::Register(world.scenes);
    Screen::SetSize(FrameSize);
    world.scenes.LoadNow(TestScene::Name);
}

void TestSceneFrameOffscreenGl(benchmark::State& state) {
    WindowOptions options;
    options.size = FrameSize;
    options.hidden = true;
    options.vsync = false;
    options.offscreen = true;
    auto window = Window::Open(options);
    if (!window) {
        state.SkipWithError(window.error().message.c_str());
        return;
    }
    World world;
    auto backend = std::make_unique<gl::GlRenderBackend>(false);
    gl::GlRenderBackend& gl = *backend;
    RenderSystem renderer(world, std::move(backend));
    LoadTestScene(world);
    for (auto _ : state) {
        world.MarkVisualChange();
        world.Step(FrameSeconds);
        gl.Finish();
    }
    state.counters["samples"] = gl.Samples();
}
BENCHMARK(TestSceneFrameOffscreenGl)->Unit(benchmark::kMillisecond)->UseRealTime();

void TestSceneFrameNullBackend(benchmark::State& state) {
    World world;
    HeadlessRunner runner(world, FrameSeconds);
    LoadTestScene(world);
    for (auto _ : state) {
        world.MarkVisualChange();
        runner.Step();
    }
    state.counters["drawn"] = static_cast<double>(runner.Renderer().FramesDrawn());
}
BENCHMARK(TestSceneFrameNullBackend)->Unit(benchmark::kMicrosecond);

void TestSceneStillFrameNullBackend(benchmark::State& state) {
    World world;
    HeadlessRunner runner(world, FrameSeconds);
    LoadTestScene(world);
    // The particles are the only thing that moves; a still screen has none.
    for (GameObject* root : world.scenes.GetSceneByName(TestScene::Name)->RootObjects())
        if (root->Name() == "Spray") root->SetActive(false);
    runner.Step(2);
    for (auto _ : state)
        runner.Step();
    state.counters["drawn"] = static_cast<double>(runner.Renderer().FramesDrawn());
}
BENCHMARK(TestSceneStillFrameNullBackend)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
