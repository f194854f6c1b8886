/*
 * Pairs the mesh of the neighbouring filter with this renderer's materials and emits one draw item
 * per sub-mesh that has indices. Materials stay shared until GetMaterial or GetMaterials asks for
 * own copies.
 */
#include "engine/render/MeshRenderer.h"

#include "engine/core/GameObject.h"
#include "engine/render/BuiltinMaterials.h"
#include "engine/render/MeshFilter.h"

namespace rivulet::engine {

void MeshRenderer::SetSharedMaterials(std::vector<std::shared_ptr<Material>> materials) {
    materials_ = std::move(materials);
    ownsFirst_ = false;
    ownsRest_ = false;
    Changed();
}

std::shared_ptr<Material> MeshRenderer::SharedMaterial() const {
    return materials_.empty() ? nullptr : materials_.front();
}

void MeshRenderer::SetSharedMaterial(std::shared_ptr<Material> material) {
    if (materials_.empty())
        materials_.push_back(std::move(material));
    else
        materials_.front() = std::move(material);
    // ownsRest_ stays as it was, so the next request for own copies clones just this slot if the
    // others are already owned.
    ownsFirst_ = false;
    Changed();
}

std::shared_ptr<Material> MeshRenderer::GetMaterial() {
    if (materials_.empty()) {
        materials_.push_back(BuiltinMaterials::Default());
        // GetMaterials() on an empty list sets this flag too; without the reset the shared default
        // itself would be handed out for editing.
        ownsFirst_ = false;
    }
    MakeOwnCopies();
    return materials_.front();
}

const std::vector<std::shared_ptr<Material>>& MeshRenderer::GetMaterials() {
    MakeOwnCopies();
    return materials_;
}

void MeshRenderer::MakeOwnCopies() {
    for (size_t i = 0; i < materials_.size(); ++i) {
        if (i == 0 ? ownsFirst_ : ownsRest_) continue;
        materials_[i] = (materials_[i] ? materials_[i] : BuiltinMaterials::Default())->Clone();
        Changed();
    }
    ownsFirst_ = true;
    ownsRest_ = true;
}

void MeshRenderer::CollectDrawItems(const ViewContext&, std::vector<DrawItem>& out) {
    const MeshFilter* filter = GetComponent<MeshFilter>();
    if (!filter || !filter->SharedMesh()) return;
    const Mesh& mesh = *filter->SharedMesh();
    const glm::mat4& model = transform->LocalToWorldMatrix();
    const Bounds bounds = mesh.GetBounds().Transformed(model);
    for (int subMesh = 0; subMesh < mesh.SubMeshCount(); ++subMesh) {
        if (mesh.IndexCount(subMesh) == 0) continue;
        const Material* material = BuiltinMaterials::Default().get();
        if (!materials_.empty()) {
            // With 2 materials, sub-meshes 0 to 3 take materials 0, 1, 1, 1.
            const auto& chosen = materials_[std::min(static_cast<size_t>(subMesh), materials_.size() - 1)];
            if (chosen) material = chosen.get();
        }
        DrawItem item = MakeItem();
        // The item borrows mesh and material through plain pointers, so both must live until it
        // has been drawn.
        item.mesh = &mesh;
        item.subMesh = subMesh;
        item.material = material;
        item.model = model;
        item.worldBounds = bounds;
        out.push_back(item);
    }
}

} // namespace rivulet::engine
