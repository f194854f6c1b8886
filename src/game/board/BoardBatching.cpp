#include "game/board/BoardBatching.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "game/board/BoardManager.h"
#include "game/board/ShapeMesh.h"
#include "game/core/Style.h"

#include <algorithm>

namespace rivulet::game {
namespace {

constexpr float kQuarterTurnDegrees = 90.0f;
constexpr const char* kMergedMeshName = "Board (merged)";

// True for an object that is destroyed at the end of this frame, or lies below one.
bool OnItsWayOut(const engine::GameObject& object) {
    for (const engine::GameObject* at = &object; at; at = at->ParentObject())
        if (at->IsPendingDestroy()) return true;
    return false;
}

const StyleAsset& Tuning() {
    return Style::Instance()->style;
}

} // namespace

void BoardBatching::OnEnable() {
    if (!boardManager) boardManager = GetComponent<BoardManager>();
    if (!boardBatching || !boardManager || subscribed_) return;
    boardManager->BoardLoadingFinishedEvent.Subscribe(this, &BoardBatching::InitialBatchBoard);
    boardManager->RestartEvent.Subscribe(this, &BoardBatching::InitialBatchBoard);
    subscribed_ = true;
}

void BoardBatching::OnDisable() {
    if (subscribed_ && boardManager) {
        boardManager->BoardLoadingFinishedEvent.Unsubscribe(this, &BoardBatching::InitialBatchBoard);
        boardManager->RestartEvent.Unsubscribe(this, &BoardBatching::InitialBatchBoard);
    }
    subscribed_ = false;
    // Without the batcher the pieces must draw themselves again.
    Unbatch();
}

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
    return !batchMaterial || renderer->SharedMaterial().get() == batchMaterial;
}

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
        if (!TakesPart(*model, batchMaterial)) continue;
        shapeMeshes.emplace_back(model);
    }
}

void BoardBatching::InitialBatchBoard() {
    if (!boardBatching) return;
    // A merge rebuilds the vertex ranges an in-mesh turn would write to.
    StopAllRoutines();
    Unbatch();
    GetShapeMeshes();
    EnsureHolderRenderer();
    if (!meshFilter || !meshRenderer) return;

    const glm::mat4 toHolder = meshFilter->transform->WorldToLocalMatrix();
    std::vector<engine::CombineInstance> parts;
    parts.reserve(shapeMeshes.size());
    indicesGroups.assign(1, 0);
    for (const engine::Ref<ShapeMesh>& model : shapeMeshes) {
        const std::shared_ptr<engine::Mesh>& mesh = model->meshFilter->SharedMesh();
        parts.push_back({mesh, 0, toHolder * model->transform->LocalToWorldMatrix()});
        model->meshRenderer->SetEnabled(false);
        indicesGroups.push_back(indicesGroups.back() + mesh->VertexCount());
    }

    auto merged = std::make_shared<engine::Mesh>(kMergedMeshName);
    merged->MarkDynamic();
    merged->CombineMeshes(parts);
    vertices = merged->Vertices();
    normals = merged->Normals();
    meshFilter->SetSharedMesh(merged);
    if (!shapeMeshes.empty()) {
        const engine::MeshRenderer& first = *shapeMeshes.front()->meshRenderer;
        meshRenderer->SetSharedMaterial(first.SharedMaterial());
        meshRenderer->SetCastShadows(first.CastShadows());
        meshRenderer->SetReceiveShadows(first.ReceiveShadows());
    }
    meshRenderer->SetEnabled(!shapeMeshes.empty());
}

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

void BoardBatching::Unbatch() {
    for (const engine::Ref<ShapeMesh>& model : shapeMeshes)
        if (model && model->meshRenderer) model->meshRenderer->SetEnabled(true);
    if (meshRenderer) meshRenderer->SetEnabled(false);
    indicesGroups.clear();
}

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

int BoardBatching::IndexOf(const ShapeMesh* model) const {
    for (size_t i = 0; i < shapeMeshes.size(); ++i)
        if (shapeMeshes[i].get() == model) return static_cast<int>(i);
    return -1;
}

// ---- turning inside the merged mesh ----

void BoardBatching::RotateShapeMesh(engine::GameObject* objectToRemove, bool cw) {
    if (!boardBatching || !Merged() || !objectToRemove) return;
    ShapeMesh* model = objectToRemove->GetComponentInChildren<ShapeMesh>(true);
    if (!model || IndexOf(model) < 0) return;
    StartRoutine(TurnInMesh(model, cw));
}

void BoardBatching::AddToBatch(engine::GameObject* /*objectToAdd*/) {}

engine::Routine BoardBatching::TurnInMesh(engine::Ref<ShapeMesh> model, bool cw) {
    const int k = IndexOf(model.get());
    const int first = indicesGroups[static_cast<size_t>(k)];
    const int end = indicesGroups[static_cast<size_t>(k) + 1];
    const glm::vec3 centre = meshFilter->transform->InverseTransformPoint(model->transform->Position());
    const StyleAsset& tuning = Tuning();
    const float duration = tuning.rotationDuration;
    float elapsed = 0.0f;
    float prevRotProgress = 0.0f;
    float prevDisplacement = 0.0f;
    // The piece's own turn takes the same steps: without a duration, one step to the end.
    bool done = duration <= 0.0f;
    if (done) {
        const float angle = tuning.rotationCurve.Evaluate(1.0f) * kQuarterTurnDegrees * (cw ? 1.0f : -1.0f);
        TurnRange(first, end, centre, angle, tuning.liftCurve.Evaluate(1.0f) * tuning.liftHeight);
    }
    while (!done) {
        elapsed = std::min(elapsed + engine::Time::DeltaTime(), duration);
        const float t = std::clamp(elapsed / duration, 0.0f, 1.0f);
        const float angle = tuning.rotationCurve.Evaluate(t) * kQuarterTurnDegrees * (cw ? 1.0f : -1.0f);
        const float lift = tuning.liftCurve.Evaluate(t) * tuning.liftHeight;
        TurnRange(first, end, centre, angle - prevRotProgress, lift - prevDisplacement);
        prevRotProgress = angle;
        prevDisplacement = lift;
        done = elapsed >= duration;
        co_await engine::NextFrame{};
    }
}

void BoardBatching::TurnRange(int first, int end, glm::vec3 centre, float degrees, float lift) {
    const glm::quat q = engine::Transform::FromEuler({0.0f, degrees, 0.0f});
    const glm::vec3 displacement(0.0f, lift, 0.0f);
    // A turn about the vertical axis leaves heights alone, so the centre's height does not
    // matter while the model rises and falls.
    for (auto i = static_cast<size_t>(first); i < static_cast<size_t>(end); ++i) {
        vertices[i] = q * (vertices[i] - centre) + centre + displacement;
        if (i < normals.size()) normals[i] = q * normals[i];
    }
    if (const std::shared_ptr<engine::Mesh> mesh = MergedMesh()) {
        const auto count = static_cast<size_t>(end - first);
        const std::span<const glm::vec3> range(vertices.data() + first, count);
        const std::span<const glm::vec3> rangeNormals =
            normals.size() >= static_cast<size_t>(end)
                ? std::span<const glm::vec3>(normals.data() + first, count)
                : std::span<const glm::vec3>();
        mesh->WriteVertices(static_cast<size_t>(first), range, rangeNormals);
    }
}

} // namespace rivulet::game
