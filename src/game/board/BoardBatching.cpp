/*
 * Swaps the separate drawing of the pieces for one mesh on the board holder, and back again. A
 * merge fills shapeMeshes and indicesGroups in the same order, so one index k finds both a model
 * and its vertex range. A filled indicesGroups is also the sign that a merge is in force, and
 * Unbatch clears it. Turns only register their model in turning_; the vertices are written in
 * LateUpdate, through WriteModel. Changes to what is merged go through a full InitialBatchBoard.
 */
#include "game/board/BoardBatching.h"

#include "engine/core/GameObject.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "game/board/BoardManager.h"
#include "game/board/Shape.h"
#include "game/board/ShapeMesh.h"

#include <algorithm>
#include <span>

namespace rivulet::game {
namespace {

constexpr const char* kMergedMeshName = "Board (merged)";

// True for an object that is destroyed at the end of this frame, or lies below one.
bool OnItsWayOut(const engine::GameObject& object) {
    // The mark may sit on the cell or another ancestor rather than on the model itself, so the
    // whole parent chain is searched.
    for (const engine::GameObject* at = &object; at; at = at->ParentObject())
        if (at->IsPendingDestroy()) return true;
    return false;
}

} // namespace

// Without a board manager nothing is subscribed and subscribed_ stays false, so the next enable
// tries again. The flag also keeps a second call from subscribing twice.
void BoardBatching::OnEnable() {
    if (!boardManager) boardManager = GetComponent<BoardManager>();
    if (!boardBatching || !boardManager || subscribed_) return;
    boardManager->BoardLoadingFinishedEvent.Subscribe(this, &BoardBatching::InitialBatchBoard);
    boardManager->RestartEvent.Subscribe(this, &BoardBatching::InitialBatchBoard);
    subscribed_ = true;
}

// The flag is cleared even when the board manager has already gone, so that a later enable can
// subscribe afresh. Enabling does not merge by itself: the pieces draw themselves until the next
// load or restart.
void BoardBatching::OnDisable() {
    if (subscribed_ && boardManager) {
        boardManager->BoardLoadingFinishedEvent.Unsubscribe(this, &BoardBatching::InitialBatchBoard);
        boardManager->RestartEvent.Unsubscribe(this, &BoardBatching::InitialBatchBoard);
    }
    subscribed_ = false;
    // Without the batcher the pieces must draw themselves again.
    Unbatch();
}

// Only gathers the models of a board that already stands; nothing is merged here. A list that is
// already filled is left alone, because indicesGroups may describe it index by index.
void BoardBatching::Start() {
    const BoardManager* board = BoardManager::Instance();
    if (boardBatching && board && board->boardHolder() && shapeMeshes.empty()) GetShapeMeshes();
}

// ---- gathering and merging ----

bool BoardBatching::TakesPart(const ShapeMesh& model, const engine::Material* batchMaterial) const {
    if (!model.IsActiveAndEnabled() || OnItsWayOut(*model.gameObject)) return false;
    if (keptOut_.contains(model.gameObject)) return false;
    const engine::MeshFilter* filter = model.meshFilter.get();
    const engine::MeshRenderer* renderer = model.meshRenderer.get();
    if (!filter || !filter->SharedMesh() || !renderer) return false;
    // A null batchMaterial accepts any material, which lets the first model that passes settle it
    // for the rest.
    return !batchMaterial || renderer->SharedMaterial().get() == batchMaterial;
}

// The list is cleared before the holder is looked up, so without a holder it ends empty rather
// than stale.
void BoardBatching::GetShapeMeshes() {
    shapeMeshes.clear();
    const BoardManager* board = boardManager ? boardManager.get() : BoardManager::Instance();
    engine::Transform* holder = board ? board->boardHolder() : nullptr;
    if (!holder) return;
    const engine::Material* batchMaterial = nullptr;
    for (ShapeMesh* model : holder->gameObject->GetComponentsInChildren<ShapeMesh>()) {
        if (!TakesPart(*model, batchMaterial)) continue;
        // The first model's material is the merged mesh's; the rest must share it.
        if (!batchMaterial) batchMaterial = model->meshRenderer->SharedMaterial().get();
        shapeMeshes.emplace_back(model);
    }
}

void BoardBatching::InitialBatchBoard() {
    if (!boardBatching) return;
    // This has to precede GetShapeMeshes, which forgets the old list: a model that drops out of
    // the new merge would otherwise keep its renderer off and vanish.
    Unbatch();
    GetShapeMeshes();
    EnsureHolderRenderer();
    if (!meshFilter || !meshRenderer) return;

    // Goes from world space to the holder's space; multiplied by a model's own matrix below, it
    // carries that model's vertices straight into the merged mesh's space.
    const glm::mat4 toHolder = meshFilter->transform->WorldToLocalMatrix();
    std::vector<engine::CombineInstance> parts;
    parts.reserve(shapeMeshes.size());
    // Running totals: models of 100, 40 and 60 vertices give 0, 100, 140, 200, so model 1 owns
    // vertices 100 to 139. With no models the single 0 remains and Merged() is still true, so a
    // board whose only model was kept out can be merged again by ReturnToBatch.
    indicesGroups.assign(1, 0);
    for (const engine::Ref<ShapeMesh>& model : shapeMeshes) {
        const std::shared_ptr<engine::Mesh>& mesh = model->meshFilter->SharedMesh();
        parts.push_back({mesh, 0, toHolder * model->transform->LocalToWorldMatrix()});
        // Only the renderer is switched off. TakesPart asks whether the ShapeMesh is enabled, so
        // the model still qualifies for the next merge.
        model->meshRenderer->SetEnabled(false);
        indicesGroups.push_back(indicesGroups.back() + mesh->VertexCount());
    }

    auto merged = std::make_shared<engine::Mesh>(kMergedMeshName);
    // WriteModel rewrites ranges of this mesh in every frame of a turn.
    merged->MarkDynamic();
    merged->CombineMeshes(parts);
    // Nothing reads the merge back: a turn rebuilds its model's share from the model's own mesh,
    // so the window's GPU may hold the board alone.
    merged->KeepOnlyOnGpu();
    meshFilter->SetSharedMesh(merged);
    if (!shapeMeshes.empty()) {
        const engine::MeshRenderer& first = *shapeMeshes.front()->meshRenderer;
        meshRenderer->SetSharedMaterial(first.SharedMaterial());
        meshRenderer->SetCastShadows(first.CastShadows());
        meshRenderer->SetReceiveShadows(first.ReceiveShadows());
    }
    meshRenderer->SetEnabled(!shapeMeshes.empty());
}

// Reuses components the holder already has, since the holder outlives a reload and would otherwise
// collect a new pair with each merge.
void BoardBatching::EnsureHolderRenderer() {
    const BoardManager* board = boardManager ? boardManager.get() : BoardManager::Instance();
    engine::Transform* holder = board ? board->boardHolder() : nullptr;
    if (!holder) return;
    engine::GameObject& object = *holder->gameObject;
    meshFilter = object.GetComponent<engine::MeshFilter>();
    if (!meshFilter) meshFilter = object.AddComponent<engine::MeshFilter>();
    meshRenderer = object.GetComponent<engine::MeshRenderer>();
    if (!meshRenderer) meshRenderer = object.AddComponent<engine::MeshRenderer>();
}

// Models destroyed since the merge are skipped. shapeMeshes keeps its entries, so IndexOf may
// still find a model afterwards; callers must ask Merged() as well.
void BoardBatching::Unbatch() {
    for (const engine::Ref<ShapeMesh>& model : shapeMeshes)
        if (model && model->meshRenderer) model->meshRenderer->SetEnabled(true);
    if (meshRenderer) meshRenderer->SetEnabled(false);
    indicesGroups.clear();
}

// A repeated request stops at the insert and causes no second merge. A request made before any
// merge is remembered, and TakesPart applies it when the merge comes.
void BoardBatching::KeepOutOfBatch(engine::GameObject* model) {
    const ShapeMesh* shape = model ? model->GetComponentInChildren<ShapeMesh>(true) : nullptr;
    if (!shape || !keptOut_.insert(shape->gameObject).second) return;
    if (Merged() && IsActiveAndEnabled() && IndexOf(shape) >= 0) InitialBatchBoard();
}

void BoardBatching::ReturnToBatch(engine::GameObject* model) {
    const ShapeMesh* shape = model ? model->GetComponentInChildren<ShapeMesh>(true) : nullptr;
    if (!shape || keptOut_.erase(shape->gameObject) == 0) return;
    // Not while the board goes away: a pulse that ends with its scene merges nothing.
    if (Merged() && IsActiveAndEnabled() && !OnItsWayOut(*shape->gameObject)) InitialBatchBoard();
}

std::shared_ptr<engine::Mesh> BoardBatching::MergedMesh() const {
    return Merged() && meshFilter ? meshFilter->SharedMesh() : nullptr;
}

// The index holds only until the next merge, which may reorder or shorten the list, so LateUpdate
// looks it up anew each frame.
int BoardBatching::IndexOf(const ShapeMesh* model) const {
    for (size_t i = 0; i < shapeMeshes.size(); ++i)
        if (shapeMeshes[i].get() == model) return static_cast<int>(i);
    return -1;
}

// ---- turning inside the merged mesh ----

void BoardBatching::RotateShapeMesh(engine::GameObject* objectToRemove, bool /*cw*/) {
    // Nothing is written yet; the model is only queued for LateUpdate. It is queued once, even if
    // another turn starts before it has left the list.
    if (!boardBatching || !Merged() || !objectToRemove) return;
    ShapeMesh* model = objectToRemove->GetComponentInChildren<ShapeMesh>(true);
    if (!model || IndexOf(model) < 0) return;
    for (const engine::Ref<ShapeMesh>& turning : turning_)
        if (turning.get() == model) return;
    turning_.emplace_back(model);
}

void BoardBatching::AddToBatch(engine::GameObject* /*objectToAdd*/) {}

void BoardBatching::LateUpdate() {
    // After every routine of the frame has moved its piece: each turning model's share of the
    // merged mesh is written from where the model stands now, so the copy and the piece agree
    // whatever order the frame ran in, and a merge in the middle of a turn loses nothing.
    if (turning_.empty()) return;
    // The write comes before the test of `rotating`, so the frame in which a turn ends is still
    // copied and the merged share gets its final pose. A model that was destroyed, or that a new
    // merge left out, simply drops off the list.
    std::erase_if(turning_, [this](const engine::Ref<ShapeMesh>& model) {
        if (!model) return true;
        const int k = IndexOf(model.get());
        if (k >= 0) WriteModel(static_cast<size_t>(k));
        const Shape* piece = model->GetComponentInParent<Shape>(true);
        return k < 0 || !piece || !piece->rotating;
    });
}

void BoardBatching::WriteModel(size_t k) {
    const std::shared_ptr<engine::Mesh> merged = MergedMesh();
    if (!merged) return;
    const ShapeMesh& model = *shapeMeshes[k];
    const engine::Mesh& own = *model.meshFilter->SharedMesh();
    const glm::mat4 place =
        meshFilter->transform->WorldToLocalMatrix() * model.transform->LocalToWorldMatrix();
    // Normals need the inverse transpose to stay perpendicular under uneven scale: with x scaled
    // by 2, a normal along (1, 1, 0) must become one along (0.5, 1, 0), not (2, 1, 0).
    const glm::mat3 turnNormal = glm::transpose(glm::inverse(glm::mat3(place)));
    const auto first = static_cast<size_t>(indicesGroups[k]);
    const auto count = static_cast<size_t>(indicesGroups[k + 1] - indicesGroups[k]);
    const std::vector<glm::vec3>& ownVertices = own.Vertices();
    const std::vector<glm::vec3>& ownNormals = own.Normals();
    // Both buffers are members so that their storage is reused from one frame to the next.
    placedVertices_.clear();
    placedNormals_.clear();
    // The range was measured at the merge. Stopping at `count` keeps a model whose mesh has since
    // grown from writing into its neighbour's vertices.
    for (size_t i = 0; i < count && i < ownVertices.size(); ++i)
        placedVertices_.push_back(glm::vec3(place * glm::vec4(ownVertices[i], 1.0f)));
    for (size_t i = 0; i < placedVertices_.size() && i < ownNormals.size(); ++i)
        placedNormals_.push_back(glm::normalize(turnNormal * ownNormals[i]));
    merged->WriteVertices(first, placedVertices_, placedNormals_);
}

} // namespace rivulet::game
