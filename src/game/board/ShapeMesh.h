#pragma once
// Marks a piece's channel model as one the board batcher may merge into the board's single
// mesh, and remembers the mesh the model woke with so that it can be put back.

#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"

#include <memory>

namespace rivulet::engine {
class Mesh;
class MeshFilter;
class MeshRenderer;
} // namespace rivulet::engine

namespace rivulet::game {

class ShapeMesh : public engine::Behaviour {
public:
    // The model's own shared mesh, and its filter and renderer, taken when it wakes.
    std::shared_ptr<engine::Mesh> mesh;
    engine::Ref<engine::MeshFilter> meshFilter;
    engine::Ref<engine::MeshRenderer> meshRenderer;

    // The filter shows the remembered mesh again.
    void RestoreOriginalMesh();

protected:
    void Awake() override;
};

} // namespace rivulet::game
