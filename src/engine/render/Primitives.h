#pragma once
// Low-poly meshes made in code: flat-shaded (no vertex is shared between faces), with
// one vertex colour, wound clockwise seen from outside. For tests, tools and scenery.

#include "engine/render/Mesh.h"

#include <glm/glm.hpp>
#include <memory>

namespace rivulet::engine::Primitives {

// An axis-aligned box centred on the origin.
std::shared_ptr<Mesh> Box(glm::vec3 size, glm::vec4 color = glm::vec4(1.0f));
// An upright prism with `sides` (at least 3) around the y axis, from y = 0 to `height`.
std::shared_ptr<Mesh> Prism(int sides, float radius, float height, glm::vec4 color = glm::vec4(1.0f));
// A flat grid in the x-z plane facing up, centred on the origin, `cells` quads per side
// (at least 1); uv runs 0..1 across it. Vertices are shared so that it can be bent
// (water surfaces): (cells + 1)^2 of them, row by row along +z.
std::shared_ptr<Mesh> Grid(glm::vec2 size, int cells, glm::vec4 color = glm::vec4(1.0f));
// A quad in the x-y plane facing -z, centred on the origin, uv (0,0) top left.
std::shared_ptr<Mesh> Quad(glm::vec2 size, glm::vec4 color = glm::vec4(1.0f));

} // namespace rivulet::engine::Primitives
