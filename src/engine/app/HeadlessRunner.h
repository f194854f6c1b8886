#pragma once
// Runs a world without a window: a render system with the null backend assembles every
// frame exactly as a window would (so tests read the same render state) and draws
// nothing, and the world steps at a fixed frame time.

#include "engine/core/World.h"
#include "engine/render/NullRenderBackend.h"
#include "engine/render/RenderSystem.h"

#include <functional>
#include <memory>

namespace rivulet::engine {

class HeadlessRunner {
public:
    static constexpr float DefaultFrameSeconds = 1.0f / 60.0f;

    // The world must outlive the runner.
    explicit HeadlessRunner(World& world, float frameSeconds = DefaultFrameSeconds);

    void Step(int frames = 1);
    // Steps until `done` holds (checked after each frame) or `maxFrames` have run.
    bool RunUntil(const std::function<bool()>& done, int maxFrames);

    float FrameSeconds() const { return frameSeconds_; }
    World& GetWorld() const { return world_; }
    RenderSystem& Renderer() { return renderer_; }
    NullRenderBackend& Backend() { return *backend_; }

private:
    World& world_;
    float frameSeconds_;
    NullRenderBackend* backend_;
    RenderSystem renderer_;
};

} // namespace rivulet::engine
