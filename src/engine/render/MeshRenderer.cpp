#include "engine/render/MeshRenderer.h"

#include "engine/core/GameObject.h"
#include "engine/render/BuiltinMaterials.h"
#include "engine/render/MeshFilter.h"

namespace rivulet::engine {

void MeshRenderer::SetSharedMaterials(std::vector<std::shared_ptr<Material>> materials) {
    materials_ = std::move(materials);
    owned_.assign(materials_.size(), false);
    Changed();
}

std::shared_ptr<Material> MeshRenderer::SharedMaterial() const {
    return materials_.empty() ? nullptr : materials_.front();
}

void MeshRenderer::SetSharedMaterial(std::shared_ptr<Material> material) {
    if (materials_.empty()) {
        materials_.push_back(std::move(material));
        owned_.push_back(false);
    } else {
        materials_.front() = std::move(material);
        owned_.front() = false;
    }
    Changed();
}

std::shared_ptr<Material> MeshRenderer::GetMaterial() {
    if (materials_.empty()) {
        materials_.push_back(BuiltinMaterials::Default());
        owned_.push_back(false);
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
        if (owned_[i]) continue;
        materials_[i] = (materials_[i] ? materials_[i] : BuiltinMaterials::Default())->Clone();
        owned_[i] = true;
        Changed();
    }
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
            const auto& chosen = materials_[std::min(static_cast<size_t>(subMesh), materials_.size() - 1)];
            if (chosen) material = chosen.get();
        }
        DrawItem item = MakeItem();
        item.mesh = &mesh;
        item.subMesh = subMesh;
        item.material = material;
        item.model = model;
        item.worldBounds = bounds;
        out.push_back(item);
    }
}

} // namespace rivulet::engine
