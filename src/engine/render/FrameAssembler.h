#pragma once
// Turns the renderers, cameras and light of a world into a RenderFrame: collects each
// camera's draw items, splits and sorts the passes, and fits the shadow map to what casts
// and receives shadows. Backend-neutral and pure, so the null backend's frames are the
// GL backend's frames.

#include "engine/render/RenderFrame.h"

namespace rivulet::engine {

class World;

namespace FrameAssembler {

// Everything but the overlay, for the world's cameras at the screen size. With the shadow
// setup of the frame drawn before, its fit is kept while it still holds every caster and
// receiver and is not much too large: a piece lifting or a curtain rising then leaves
// every other shadow where it was, so only what moved needs drawing again.
RenderFrame Assemble(const World& world, const FrameShadow* previous = nullptr);

// The pixels that `bounds` may cover through `viewProjection` on a picture of `size`, a
// pixel wider each way for the rasteriser's rounding; the whole picture when the box
// reaches behind the eye, empty when it lies wholly outside the view.
PixelRect ScreenRectOf(const Bounds& bounds, const glm::mat4& viewProjection, glm::ivec2 size);

// Sorts a transparent pass back to front (see CameraView::transparent).
void SortBackToFront(std::vector<DrawItem>& items);

// The light's view-projection for a shadow map: it covers the casters across the light,
// and both casters and receivers along it, so that every receiver in reach of a caster
// compares against a real depth. Receivers outside the map read as lit.
glm::mat4 FitShadowProjection(const Bounds& casters, const Bounds& receivers, glm::vec3 direction);

// Whether a shadow fit of `lightViewProjection` still covers the casters across the light
// and the casters and receivers along it, with the casters filling at least half of it.
bool ShadowFitHolds(const glm::mat4& lightViewProjection, const Bounds& casters, const Bounds& receivers);

} // namespace FrameAssembler

} // namespace rivulet::engine
