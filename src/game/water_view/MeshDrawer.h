#pragma once
// Draws many copies of one channel mesh with one material: when it starts it collects every
// mesh filter below `board` on an object named "mesh", remembers where each stands, and hides
// those objects; from then on it draws `meshes[0]` once at each remembered place. The copies
// share mesh and material, so the renderer draws them back to back without state changes.
// A setup aid for comparing against the board's merged mesh; the copies do not follow turns.

#include "engine/core/Object.h"
#include "engine/render/Renderer.h"

#include <glm/glm.hpp>
#include <memory>
#include <vector>

namespace rivulet::engine {
class GameObject;
class Material;
class Mesh;
class MeshFilter;
} // namespace rivulet::engine

namespace rivulet::game {

class MeshDrawer : public engine::Renderer {
public:
    std::vector<std::shared_ptr<engine::Mesh>> meshes; // the first is drawn
    std::shared_ptr<engine::Material> material;
    engine::Ref<engine::GameObject> board;
    // The collected filters and their local-to-world matrices, in hierarchy order.
    std::vector<engine::Ref<engine::MeshFilter>> arcways;
    std::vector<glm::mat4> matrices;

    void CollectDrawItems(const engine::ViewContext& view, std::vector<engine::DrawItem>& out) override;

protected:
    void Start() override;
};

} // namespace rivulet::game
