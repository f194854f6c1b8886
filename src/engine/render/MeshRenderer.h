#pragma once
// Draws the mesh of the MeshFilter on the same object, sub-mesh i with material i (the
// last material repeats when there are fewer materials than sub-meshes; the built-in
// default when there are none). Draws nothing without a filter or a mesh.

#include "engine/render/Material.h"
#include "engine/render/Renderer.h"

#include <memory>
#include <vector>

namespace rivulet::engine {

class MeshRenderer : public Renderer {
public:
    const std::vector<std::shared_ptr<Material>>& SharedMaterials() const { return materials_; }
    void SetSharedMaterials(std::vector<std::shared_ptr<Material>> materials);
    // The first material; null when there is none.
    std::shared_ptr<Material> SharedMaterial() const;
    void SetSharedMaterial(std::shared_ptr<Material> material);

    // This renderer's own copy of its first material, made on the first call (shared
    // materials stay untouched); later calls return the same copy. With no material,
    // a copy of the built-in default.
    std::shared_ptr<Material> GetMaterial();
    // Own copies of every material, made as GetMaterial does.
    const std::vector<std::shared_ptr<Material>>& GetMaterials();

    void CollectDrawItems(const ViewContext& view, std::vector<DrawItem>& out) override;

private:
    void MakeOwnCopies();

    std::vector<std::shared_ptr<Material>> materials_;
    // Which materials are this renderer's own copies. Copies are made of all of them at
    // once and only the first can be replaced alone, so two flags say it for every one.
    bool ownsFirst_ = false;
    bool ownsRest_ = false;
};

} // namespace rivulet::engine
