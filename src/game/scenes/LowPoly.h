#pragma once
// Flat-shaded low-poly meshes for the scenery (islands, trees, the level surroundings):
// triangles with one colour each, in any number of sub-meshes. Faces are given in any order
// and turned to face away from `outside`, which is all the winding rule needs. Every face
// keeps its own normal: a finished mesh shares a vertex only between faces that give it the
// same place, normal and colour (the two halves of a flat quad, a fan round a cap's middle).

#include "engine/render/Mesh.h"

#include <array>
#include <glm/glm.hpp>
#include <memory>
#include <string>
#include <vector>

namespace rivulet::game {

class LowPoly {
public:
    void Triangle(glm::vec3 a, glm::vec3 b, glm::vec3 c, glm::vec4 color, glm::vec3 outside, int subMesh = 0);
    // A quad as two triangles, facing away from `outside`.
    void Quad(glm::vec3 a, glm::vec3 b, glm::vec3 c, glm::vec3 d, glm::vec4 color, glm::vec3 outside,
              int subMesh = 0);
    // An upright frustum from `base` (radius r0) to base + height (radius r1), with caps; a
    // cone when r1 is 0.
    void Frustum(glm::vec3 base, float r0, float r1, float height, int sides, glm::vec4 color,
                 float turn = 0.0f);
    // A faceted ball: `slices` around, `stacks` from bottom to top, squashed by `squash`.
    void Ball(glm::vec3 center, float radius, int slices, int stacks, glm::vec4 color, float squash = 1.0f,
              float turn = 0.0f);
    // A box from `min` to `max` turned by `turn` radians about the upright through its
    // middle; `top` on the upward face, `sides` elsewhere.
    void Box(glm::vec3 min, glm::vec3 max, glm::vec4 top, glm::vec4 sides, float turn = 0.0f);
    // A round bar from `from` to `to`, capped.
    void Bar(glm::vec3 from, glm::vec3 to, float radius, int sides, glm::vec4 color);

    // Leaves out the faces turned away from a viewer who looks along `direction` from afar and
    // never turns (an orthographic camera): drawn with back faces culled, they never show.
    void DropFacesTurnedFrom(glm::vec3 direction);

    // No faces (none made, or all left out).
    bool Empty() const;
    std::shared_ptr<engine::Mesh> Finish(const std::string& name);

    // The unit direction `index` of `sides` around the upright, starting at `turn` radians.
    static glm::vec3 Around(int index, int sides, float turn);

private:
    void ShareAlikeVertices();
    // The lowest and the highest vertex along x, y and z.
    std::array<size_t, 6> ExtremeVertices() const;

    std::vector<glm::vec3> vertices_;
    std::vector<glm::vec3> normals_;
    std::vector<glm::vec4> colors_;
    std::vector<std::vector<uint32_t>> indices_;
};

// `color` lighter (factor above 1) or darker, alpha kept.
glm::vec4 Shade(glm::vec4 color, float factor);

} // namespace rivulet::game
