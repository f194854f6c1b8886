#pragma once
// Draws the board cheaply: the channel models of all pieces are merged into one mesh that
// the board holder draws, and the pieces' own model renderers are switched off. A turning
// piece still turns its own object (its exits and water move for the network), while its
// share of the merged mesh follows it: at the end of every frame of the turn, that share is
// written again from where the model stands, so it turns and lifts by the piece's own curves
// and lands exactly where the piece lands, and a merge in the middle of a turn loses nothing.
//
// The merge runs when a board has loaded and after every restart. It takes every active
// ShapeMesh below the board holder in hierarchy order, except
//   - models of cells already on their way out (a second load replaces the board at the
//     end of the frame, after this merge);
//   - models kept out on request (the tutorial's pulsing piece, whose material animates on
//     its own renderer);
//   - models whose material is not the merged mesh's own: the merged mesh draws with the
//     pieces' shared material, so season colours and quality settings show on it.
// Those draw themselves and turn themselves; the batcher leaves them alone.
//
// The merged mesh lies in the board holder's space. Vertex range of model i:
// indicesGroups[i] up to, not including, indicesGroups[i + 1].

#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"

#include <glm/vec3.hpp>
#include <memory>
#include <set>
#include <vector>

namespace rivulet::engine {
class GameObject;
class Material;
class Mesh;
class MeshFilter;
class MeshRenderer;
} // namespace rivulet::engine

namespace rivulet::game {

class BoardManager;
class ShapeMesh;

class BoardBatching : public engine::Behaviour {
public:
    // Before the session controller builds the first board, so the merge hears of it.
    static constexpr int kExecutionOrder = -310;

    // Batching is on; when false the component does nothing and pieces draw themselves.
    bool boardBatching = true;
    // The board; the one on this object when not set.
    engine::Ref<BoardManager> boardManager;
    // The models merged last, in board hierarchy order.
    std::vector<engine::Ref<ShapeMesh>> shapeMeshes;
    // The board holder's filter and renderer, which show the merged mesh.
    engine::Ref<engine::MeshFilter> meshFilter;
    engine::Ref<engine::MeshRenderer> meshRenderer;
    // Vertex ranges of the models in the merged mesh; one more entry than models, first 0.
    // No working copy of the board's vertices is kept, and once the window's GPU holds the
    // merged mesh neither is the mesh's own: a turn places its model's own vertices and normals
    // where the model stands and writes that range alone (a copy of the board would cost as
    // much as the board again).
    std::vector<int> indicesGroups;

    // Gathers the models that take part (see the header comment).
    void GetShapeMeshes();
    // Merges the board, every model as it stands now.
    void InitialBatchBoard();
    // The piece of the model found in `objectToRemove`'s subtree starts a turn (cw false for an
    // undo): its share of the merged mesh follows the model until the piece stops turning.
    // Nothing happens for a model that is not merged.
    void RotateShapeMesh(engine::GameObject* objectToRemove, bool cw);
    // Called when a piece's turn has settled; the merged copy is already in place.
    void AddToBatch(engine::GameObject* objectToAdd);

    // Keeps the model in `model`'s subtree out of the merged mesh (it draws itself) until
    // ReturnToBatch; the board is merged again when either changes what is merged.
    void KeepOutOfBatch(engine::GameObject* model);
    void ReturnToBatch(engine::GameObject* model);

    // The mesh the holder draws; null before the first merge.
    std::shared_ptr<engine::Mesh> MergedMesh() const;
    // The index of `model` in shapeMeshes; -1 when it is not merged.
    int IndexOf(const ShapeMesh* model) const;

    int ExecutionOrder() const override { return kExecutionOrder; }

protected:
    void OnEnable() override;
    void OnDisable() override;
    void Start() override;
    void LateUpdate() override;

private:
    bool Merged() const { return !indicesGroups.empty(); }
    bool TakesPart(const ShapeMesh& model, const engine::Material* batchMaterial) const;
    void EnsureHolderRenderer();
    void Unbatch();
    // Rewrites model k's share of the merged mesh from where the model stands.
    void WriteModel(size_t k);

    std::set<const engine::GameObject*> keptOut_;
    std::vector<engine::Ref<ShapeMesh>> turning_;
    // The working copy of one model's vertices and normals as they stand, handed to the merged mesh.
    std::vector<glm::vec3> placedVertices_;
    std::vector<glm::vec3> placedNormals_;
    bool subscribed_ = false;
};

} // namespace rivulet::game
