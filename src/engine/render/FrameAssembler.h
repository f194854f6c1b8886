#pragma once
// Turns the renderers, cameras and light of a world into a RenderFrame: collects each
// camera's draw items, splits and sorts the passes, and fits the shadow map to what casts
// and receives shadows. Backend-neutral and pure, so the null backend's frames are the
// GL backend's frames.

#include "engine/render/RenderFrame.h"

namespace rivulet::engine {

class World;

namespace FrameAssembler {

// Everything but the overlay, for the world's cameras at the screen size.
RenderFrame Assemble(const World& world);

// Sorts a transparent pass back to front (see CameraView::transparent).
void SortBackToFront(std::vector<DrawItem>& items);

// The light's view-projection for a shadow map: it covers the casters across the light,
// and both casters and receivers along it, so that every receiver in reach of a caster
// compares against a real depth. Receivers outside the map read as lit.
glm::mat4 FitShadowProjection(const Bounds& casters, const Bounds& receivers, glm::vec3 direction);

} // namespace FrameAssembler

} // namespace rivulet::engine
