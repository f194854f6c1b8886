/*
 * Tracks whether a filter's mesh is shared or its own, and clones a shared one the first time
 * GetMesh asks for it.
 */
#include "engine/render/MeshFilter.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"

namespace rivulet::engine {

void MeshFilter::SetSharedMesh(std::shared_ptr<Mesh> mesh) {
    mesh_ = std::move(mesh);
    ownsMesh_ = false;
    Changed();
}

std::shared_ptr<Mesh> MeshFilter::GetMesh() {
    if (mesh_ && !ownsMesh_) {
        mesh_ = mesh_->Clone();
        ownsMesh_ = true;
        Changed();
    }
    return mesh_;
}

void MeshFilter::SetMesh(std::shared_ptr<Mesh> mesh) {
    mesh_ = std::move(mesh);
    ownsMesh_ = mesh_ != nullptr;
    Changed();
}

void MeshFilter::Changed() {
    // Without a game object there is no world to mark.
    if (gameObject) gameObject->GetWorld().MarkVisualChange();
}

} // namespace rivulet::engine
