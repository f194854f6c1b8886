#pragma once
// Holds the mesh a MeshRenderer on the same object draws.

#include "engine/core/Component.h"
#include "engine/render/Mesh.h"

#include <memory>

namespace rivulet::engine {

class MeshFilter : public Component {
public:
    // The mesh as given: possibly shared with other filters.
    const std::shared_ptr<Mesh>& SharedMesh() const { return mesh_; }
    void SetSharedMesh(std::shared_ptr<Mesh> mesh);

    // This filter's own mesh: on the first call a shared mesh is replaced by a copy that
    // only this filter holds, so that rewriting it changes only this object. Later calls
    // return the same copy. Null when the filter has no mesh.
    std::shared_ptr<Mesh> GetMesh();
    // Installs `mesh` as this filter's own.
    void SetMesh(std::shared_ptr<Mesh> mesh);

private:
    void Changed();

    std::shared_ptr<Mesh> mesh_;
    bool ownsMesh_ = false;
};

} // namespace rivulet::engine
