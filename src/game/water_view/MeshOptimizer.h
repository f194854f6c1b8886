#pragma once
// Merges the static parts of a scenery model that share one material into a single mesh when
// it starts, so the model costs one draw instead of one per part.
//
// A part is a mesh filter with a mesh, on this object or any active object below it, whose
// renderer draws in this object's own renderer's material. Every part's renderer is switched
// off and this object's renderer draws the merged mesh. The merged mesh lies in this object's
// own space, so nothing has to move: parts in other materials, and anything else below (sprays,
// lights, moving parts), stay exactly where they were.
//
// AutoWeld joins vertices that stand at the same place, face the same way and have the same
// colour: the duplicates a model builder leaves where a face's triangles meet. Corners where
// faces meet at an angle keep a vertex per face, so a low-poly model stays faceted.

#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"

#include <memory>
#include <vector>

namespace rivulet::engine {
class Mesh;
class MeshFilter;
class MeshRenderer;
} // namespace rivulet::engine

namespace rivulet::game {

class MeshOptimizer : public engine::Behaviour {
public:
    // This object's own filter and renderer, taken when it wakes (added when missing).
    engine::Ref<engine::MeshFilter> meshFilter;
    engine::Ref<engine::MeshRenderer> meshRenderer;

    // For a model built in one go whose parts exist only to be merged (scenery made in code),
    // set before it wakes: it merges when it wakes, so the parts are never drawn and never
    // reach the GPU, and then destroys the parts that hold nothing else, which gives back
    // their meshes and objects. Showing the parts then shows nothing, and merging again keeps
    // the merged mesh.
    bool dropParts = false;

    // Merges the parts (see above). `delay` is not used: the merge happens at once. Merging
    // again takes the parts as they stand, this object's own mesh no longer among them.
    void CombineMesh(float delay = 0.0f);
    // Shows the merged parts themselves and hides the merged mesh, and back.
    void ShowMeshes();
    void HideMeshes();

    // The parts of the last merge.
    const std::vector<engine::Ref<engine::MeshRenderer>>& MergedParts() const { return parts_; }

    // Welds `mesh` in place and returns it: a vertex is replaced by the first vertex kept
    // before it in the same bucket (cubes of edge `bucketStep`) whose squared distance is
    // below `threshold` and whose normal and colour match. Triangles keep their order; the
    // kept vertices keep their own normals, colours and texture coordinates. A step of 0 or
    // less (or not a number) compares every vertex with every kept one.
    static std::shared_ptr<engine::Mesh> AutoWeld(std::shared_ptr<engine::Mesh> mesh, float threshold,
                                                  float bucketStep);

protected:
    void Awake() override;
    void Start() override;

private:
    void DropMergedParts();

    std::vector<engine::Ref<engine::MeshRenderer>> parts_;
    std::shared_ptr<engine::Mesh> merged_;
};

} // namespace rivulet::game
