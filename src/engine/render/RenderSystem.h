#pragma once
// Draws a world: at the end of every frame it assembles what the cameras see and hands
// it to a backend, but only when something visible changed since the last drawn frame
// (the world's visual version, a render resource, the overlay list or the screen size),
// so a still screen costs next to nothing while the world keeps updating. What changed
// is then narrowed down to rectangles of the picture (FrameDamage): a backend that keeps
// its picture draws only those.
//
// It is a WorldSystem: it adds itself to the world on construction and removes itself
// on destruction, so the world must outlive it. The last one made that is still alive
// is Current().

#include "engine/core/World.h"
#include "engine/render/DamageTracker.h"
#include "engine/render/Overlay2D.h"
#include "engine/render/RenderBackend.h"
#include "engine/render/RenderFrame.h"
#include "engine/render/ShaderVariantCollection.h"

#include <memory>

namespace rivulet::engine {

class RenderSystem final : public WorldSystem {
public:
    RenderSystem(World& world, std::unique_ptr<RenderBackend> backend);
    ~RenderSystem() override;
    RenderSystem(const RenderSystem&) = delete;
    RenderSystem& operator=(const RenderSystem&) = delete;

    static RenderSystem* Current();

    World& GetWorld() const { return world_; }
    RenderBackend& Backend() const { return *backend_; }
    Overlay2D& Overlay() { return overlay_; }

    // Start of the frame: the overlay list is emptied for the UI to fill again.
    void BeforeUpdate(World& world) override;
    // End of the frame: draws when NeedsRedraw().
    void AfterFrame(World& world) override;

    bool NeedsRedraw() const;
    // The next frame draws whatever changed (the window was exposed or its context reset).
    void RequestRedraw() { redrawRequested_ = true; }
    // With drawing at the end of each frame off, only Draw() draws: an offscreen picture
    // after many frames needs the last one alone.
    void SetDrawEachFrame(bool drawEachFrame) { drawEachFrame_ = drawEachFrame; }
    // Assembles and draws the whole picture now, changed or not (screenshots, benchmarks).
    void Draw();

    // Compiles `collection` with the backend at the end of this frame, after its drawing.
    void WarmUpAfterFrame(std::shared_ptr<ShaderVariantCollection> collection);

    // Whether the frame that just ended was drawn.
    bool DrewLastFrame() const { return drewLastFrame_; }
    uint64_t FramesDrawn() const { return framesDrawn_; }
    // The frame last handed to the backend (see RenderFrame.h for how long it is valid).
    const RenderFrame& LastFrame() const { return frame_; }

private:
    void DrawChanges(bool full);
    void RememberDrawnState();

    World& world_;
    std::unique_ptr<RenderBackend> backend_;
    Overlay2D overlay_;
    Overlay2D drawnOverlay_;
    RenderFrame frame_;
    DamageTracker damage_;
    std::vector<std::shared_ptr<ShaderVariantCollection>> warmUps_;
    uint64_t drawnWorldVersion_ = 0;
    uint64_t drawnResourceVersion_ = 0;
    glm::ivec2 drawnSize_{0};
    bool redrawRequested_ = true;
    bool drawEachFrame_ = true;
    bool drewLastFrame_ = false;
    uint64_t framesDrawn_ = 0;
    RenderSystem* previous_ = nullptr;
};

} // namespace rivulet::engine
