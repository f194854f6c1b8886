#pragma once
// What draws an assembled frame. The GL backend draws it into the window or an
// offscreen target; the null backend draws nothing. Both take the same frames, so
// everything above this seam behaves the same with and without a GPU.

#include "engine/render/Image.h"
#include "engine/render/RenderFrame.h"

#include <string_view>
#include <vector>

namespace rivulet::engine {

struct ShaderVariant;

class RenderBackend {
public:
    virtual ~RenderBackend() = default;

    virtual std::string_view Name() const = 0;
    // Draws `frame` into the backend's current target.
    virtual void Render(const RenderFrame& frame) = 0;
    // The last drawn picture, rows from the top, sRGB; empty for a backend that draws nothing.
    virtual Image ReadPixels() = 0;
    // Compiles the variants now (see ShaderVariantCollection); nothing for a backend
    // that compiles nothing.
    virtual void WarmUp(const std::vector<ShaderVariant>& /*variants*/) {}
    // Whether drawing here costs what it would on the player's screen (false for a
    // backend that only keeps the frames: its frame times say nothing about the device).
    virtual bool DrawsPixels() const { return true; }
};

} // namespace rivulet::engine
