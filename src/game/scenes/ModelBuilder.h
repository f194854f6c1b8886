#pragma once
// Assembles the game's low-poly models in code: flat-shaded faces (no vertex is shared
// between faces, so every face keeps its own normal), one colour per face, wound clockwise
// seen from the front as the renderer expects. Faces are given with the direction they face
// and the builder orders their corners, so a model reads as the shapes it is made of.
//
// Parts can be placed with a transform (SetTransform), which applies to every face added
// until it is changed; it must not mirror.

#include "engine/render/Mesh.h"

#include <glm/glm.hpp>
#include <memory>
#include <string>
#include <vector>

namespace rivulet::game {

class ModelBuilder {
public:
    // A closed outline in the x-z plane, listed in either direction. Its top and bottom are
    // fanned from the first point, which must see every other point (convex outlines, and
    // the walls around a channel's bend, all qualify).
    using Outline = std::vector<glm::vec2>;

    void SetTransform(const glm::mat4& transform) { transform_ = transform; }
    void ResetTransform() { transform_ = glm::mat4(1.0f); }

    // One face; `facing` is the side it is seen from.
    void AddTriangle(glm::vec3 a, glm::vec3 b, glm::vec3 c, glm::vec3 facing, glm::vec4 color);
    // a, b, c, d in order around the quad.
    void AddQuad(glm::vec3 a, glm::vec3 b, glm::vec3 c, glm::vec3 d, glm::vec3 facing, glm::vec4 color);

    // An axis-aligned box; the bottom face is left out when `withBottom` is false (parts that
    // stand on something).
    void AddBox(glm::vec3 min, glm::vec3 max, glm::vec4 top, glm::vec4 sides, bool withBottom = false);
    // A box whose top edges are cut at 45 degrees by `bevel`: softer silhouettes for walls.
    void AddBeveledBox(glm::vec3 min, glm::vec3 max, float bevel, glm::vec4 top, glm::vec4 sides);
    // `outline` raised from y0 to y1: a flat top and upright sides.
    void AddExtrusion(const Outline& outline, float y0, float y1, glm::vec4 top, glm::vec4 sides,
                      bool withBottom = false);
    // A round bar with `sides` faces from `from` to `to`, capped at both ends.
    void AddBar(glm::vec3 from, glm::vec3 to, float radius, int sides, glm::vec4 color);
    // A cone (or a cut cone when topRadius > 0) standing on y = base.
    void AddCone(glm::vec3 base, float radius, float topRadius, float height, int sides, glm::vec4 color);

    bool Empty() const { return positions_.empty(); }
    // The mesh of every face added so far, with its bounds.
    std::shared_ptr<engine::Mesh> Build(std::string name) const;

private:
    glm::vec3 Place(glm::vec3 point) const;
    glm::vec3 PlaceDirection(glm::vec3 direction) const;

    glm::mat4 transform_{1.0f};
    std::vector<glm::vec3> positions_;
    std::vector<glm::vec3> normals_;
    std::vector<glm::vec4> colors_;
};

// Points on a circular arc in the x-z plane, from `fromDegrees` to `toDegrees` (measured from
// +x towards +z) in `steps` equal steps, both ends included.
ModelBuilder::Outline ArcPoints(glm::vec2 centre, float radius, float fromDegrees, float toDegrees,
                                int steps);

} // namespace rivulet::game
