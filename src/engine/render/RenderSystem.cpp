/*
 * Decides at the end of each frame whether the world must be drawn again, and draws it.
 * BeforeUpdate() empties the overlay, the frame's updates refill it, and AfterFrame() compares
 * versions, size and overlay with what was last drawn. DrawChanges() then assembles the frame,
 * works out its damage, renders if there is any and records the new state. Queued shader warm-ups
 * run after that.
 */
#include "engine/render/RenderSystem.h"

#include "engine/render/FrameAssembler.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/Screen.h"
#include "engine/render/VisualChanges.h"

#include <utility>

namespace rivulet::engine {
namespace {

RenderSystem*& CurrentSystem() {
    static RenderSystem* current = nullptr;
    return current;
}

} // namespace

// previous_ takes the system that was current before the body replaces it, so systems nest: with A
// made first and B second, destroying B makes A and its overlay current again.
RenderSystem::RenderSystem(World& world, std::unique_ptr<RenderBackend> backend)
    : world_(world), backend_(std::move(backend)), previous_(CurrentSystem()) {
    CurrentSystem() = this;
    Overlay2D::SetCurrent(&overlay_);
    world_.AddSystem(this);
}

RenderSystem::~RenderSystem() {
    world_.RemoveSystem(this);
    if (CurrentSystem() == this) {
        CurrentSystem() = previous_;
        Overlay2D::SetCurrent(previous_ ? &previous_->overlay_ : nullptr);
    }
}

RenderSystem* RenderSystem::Current() {
    return CurrentSystem();
}

void RenderSystem::BeforeUpdate(World&) {
    drewLastFrame_ = false;
    overlay_.Clear();
}

void RenderSystem::AfterFrame(World&) {
    if (drawEachFrame_ && NeedsRedraw()) DrawChanges(false);
    // The exchange empties the queue before the loop, so a collection queued during compiling
    // waits for the next frame. One queued twice is compiled once, as the first pass marks it
    // warmed up.
    for (const auto& collection : std::exchange(warmUps_, {})) {
        if (collection->IsWarmedUp()) continue;
        backend_->WarmUp(collection->variants);
        collection->MarkWarmedUp();
    }
}

void RenderSystem::WarmUpAfterFrame(std::shared_ptr<ShaderVariantCollection> collection) {
    if (collection) warmUps_.push_back(std::move(collection));
}

bool RenderSystem::NeedsRedraw() const {
    return redrawRequested_ || world_.VisualVersion() != drawnWorldVersion_ ||
           VisualChanges::Version() != drawnResourceVersion_ || Screen::Size() != drawnSize_ ||
           !(overlay_ == drawnOverlay_);
}

void RenderSystem::Draw() {
    DrawChanges(true);
}

void RenderSystem::DrawChanges(bool full) {
    // Copied out because frame_ is replaced as a whole by the next statement, while the assembler
    // needs the last frame's shadow.
    const FrameShadow previousShadow = frame_.shadow;
    frame_ = FrameAssembler::Assemble(world_, &previousShadow);
    // Set after assembling, which overwrites every field. The frame points at the live overlay, so
    // the next BeforeUpdate() empties it for LastFrame() too.
    frame_.overlay = &overlay_;
    frame_.smoothEdges = RenderSettings::Get().EdgeSmoothing();
    frame_.damage = damage_.Update(frame_, &overlay_, full || redrawRequested_);
    // Something changed that nothing draws (a mesh no renderer shows): the picture stands.
    if (!frame_.damage.Empty()) {
        backend_->Render(frame_);
        drewLastFrame_ = true;
        ++framesDrawn_;
    }
    // Runs even when nothing was rendered; otherwise NeedsRedraw() would stay true and the world
    // would be assembled again every frame.
    RememberDrawnState();
}

void RenderSystem::RememberDrawnState() {
    // Taken after drawing: billboards and lazily built text meshes rewrite their own
    // meshes while the frame is assembled, and that must not count as a new change.
    drawnWorldVersion_ = world_.VisualVersion();
    drawnResourceVersion_ = VisualChanges::Version();
    drawnSize_ = Screen::Size();
    // A copy, since overlay_ is cleared and refilled each frame; a refill with equal contents then
    // asks for no drawing.
    drawnOverlay_ = overlay_;
    redrawRequested_ = false;
}

} // namespace rivulet::engine
