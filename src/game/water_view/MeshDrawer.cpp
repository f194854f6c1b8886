/*
 * Replaces the board's individual channel objects with repeated draws of a single mesh. Start
 * records a matrix for each matching object and then deactivates it; CollectDrawItems later turns
 * each stored matrix into one draw item.
 */
#include "game/water_view/MeshDrawer.h"

#include "engine/core/GameObject.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"

namespace rivulet::game {
namespace {

constexpr const char* kModelName = "mesh";

} // namespace

void MeshDrawer::Start() {
    arcways.clear();
    matrices.clear();
    if (!board) return;
    for (engine::MeshFilter* filter : board->GetComponentsInChildren<engine::MeshFilter>()) {
        if (filter->gameObject->Name() != kModelName) continue;
        arcways.emplace_back(filter);
        matrices.push_back(filter->transform->LocalToWorldMatrix());
    }
    // Only the drawn copies show from now on.
    for (const engine::Ref<engine::MeshFilter>& filter : arcways)
        filter->gameObject->SetActive(false);
    Changed();
}

void MeshDrawer::CollectDrawItems(const engine::ViewContext&, std::vector<engine::DrawItem>& out) {
    // An empty first sub-mesh counts as nothing to draw, just like a missing mesh or material.
    if (meshes.empty() || !meshes.front() || !material || meshes.front()->IndexCount(0) == 0) return;
    const engine::Mesh& mesh = *meshes.front();
    for (const glm::mat4& matrix : matrices) {
        engine::DrawItem item = MakeItem();
        // The item holds plain pointers, so the mesh and material must outlive its use by the
        // renderer.
        item.mesh = &mesh;
        item.subMesh = 0;
        item.material = material.get();
        item.model = matrix;
        // The mesh's bounds are in its own space, so each copy needs them moved by its own matrix.
        item.worldBounds = mesh.GetBounds().Transformed(matrix);
        out.push_back(item);
    }
}

} // namespace rivulet::game
