/*
 * Counts the frames it is handed and, summed over the views, the opaque and transparent items of
 * the latest one.
 */
#include "engine/render/NullRenderBackend.h"

namespace rivulet::engine {

void NullRenderBackend::Render(const RenderFrame& frame) {
    ++framesRendered_;
    lastOpaque_ = 0;
    lastTransparent_ = 0;
    for (const CameraView& view : frame.views) {
        lastOpaque_ += static_cast<int>(view.opaque.size());
        lastTransparent_ += static_cast<int>(view.transparent.size());
    }
}

} // namespace rivulet::engine
