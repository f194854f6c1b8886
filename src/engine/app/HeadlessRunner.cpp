/*
 * Steps a world at one fixed frame time and keeps a plain pointer to the null backend it hands to
 * the render system.
 */
#include "engine/app/HeadlessRunner.h"

namespace rivulet::engine {
namespace {

std::unique_ptr<NullRenderBackend> MakeBackend(NullRenderBackend*& raw) {
    auto backend = std::make_unique<NullRenderBackend>();
    raw = backend.get();
    return backend;
}

} // namespace

// backend_ must stay declared before renderer_: MakeBackend fills it while renderer_ is built, and
// a later initialisation would null it again.
HeadlessRunner::HeadlessRunner(World& world, float frameSeconds)
    : world_(world), frameSeconds_(frameSeconds > 0.0f ? frameSeconds : DefaultFrameSeconds),
      backend_(nullptr), renderer_(world, MakeBackend(backend_)) {}

void HeadlessRunner::Step(int frames) {
    for (int i = 0; i < frames; ++i)
        world_.Step(frameSeconds_);
}

bool HeadlessRunner::RunUntil(const std::function<bool()>& done, int maxFrames) {
    return world_.RunUntil(done, maxFrames, frameSeconds_);
}

} // namespace rivulet::engine
