#pragma once
// The backend of headless runs: the frames are assembled exactly as for a window, and
// this takes them without drawing.

#include "engine/render/RenderBackend.h"

namespace rivulet::engine {

// Keeps count of the frames it was given and draws nothing.
class NullRenderBackend final : public RenderBackend {
public:
    std::string_view Name() const override { return "null"; }
    void Render(const RenderFrame& frame) override;
    Image ReadPixels() override { return {}; }
    bool DrawsPixels() const override { return false; }

    int FramesRendered() const { return framesRendered_; }
    // Counts of the last frame, for tests that check what would have been drawn.
    int LastOpaqueCount() const { return lastOpaque_; }
    int LastTransparentCount() const { return lastTransparent_; }

private:
    int framesRendered_ = 0;
    int lastOpaque_ = 0;
    int lastTransparent_ = 0;
};

} // namespace rivulet::engine
