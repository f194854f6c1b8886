/*
 * Bakes the parts that share this object's material into one mesh, and separately welds duplicate
 * vertices of a given mesh. Awake secures the filter and renderer that CombineMesh depends on; the
 * merge then runs there when parts are to be dropped, otherwise in Start. The renderers switched
 * off by a merge are remembered in parts_, which lets ShowMeshes and HideMeshes swap between the
 * parts and the merged mesh. AutoWeld uses none of this state.
 */
#include "game/water_view/MeshOptimizer.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"

#include <cmath>
#include <cstdint>
#include <unordered_map>

namespace rivulet::game {
namespace {

constexpr const char* kMergedSuffix = " (merged)";
// Normals closer than about 2.5 degrees face the same way; colours closer than half a step of
// an 8-bit channel are the same colour.
constexpr float kSameNormal = 0.999f;
constexpr float kSameColour = 1.0f / 512.0f;

struct BucketKey {
    int64_t x, y, z;
    bool operator==(const BucketKey&) const = default;
};

struct BucketHash {
    // Mixes the coordinates in one after another, so their order matters. Two cells with equal
    // hashes still stay apart, because the map also compares the keys.
    size_t operator()(const BucketKey& key) const {
        const auto mix = [](uint64_t h, int64_t v) {
            return h * 1099511628211ull ^ static_cast<uint64_t>(v);
        };
        return static_cast<size_t>(mix(mix(mix(14695981039346656037ull, key.x), key.y), key.z));
    }
};

// Which bucket a position falls in; every position shares one bucket when the step is unusable.
class Buckets {
public:
    // Zero stands for an unusable step, whether negative, infinite or not a number, and Of then
    // puts everything in one bucket.
    Buckets(const engine::Bounds& bounds, float step)
        : min_(bounds.min), step_(std::isfinite(step) && step > 0.0f ? step : 0.0f) {}
    BucketKey Of(glm::vec3 position) const {
        if (step_ <= 0.0f) return {0, 0, 0};
        // Cells are counted from the lower corner of the bounds: with min -1 and step 0.5, a
        // coordinate of 0.3 gives 1.3 / 0.5 = 2.6, so cell 2.
        const glm::vec3 cell = glm::floor((position - min_) / step_);
        return {static_cast<int64_t>(cell.x), static_cast<int64_t>(cell.y), static_cast<int64_t>(cell.z)};
    }

private:
    glm::vec3 min_;
    float step_;
};

// An attribute the source lacks stays empty in the result rather than being padded.
template <class T> void KeepAttribute(std::vector<T>& kept, const std::vector<T>& source, size_t index) {
    if (source.size() > index) kept.push_back(source[index]);
}

} // namespace

void MeshOptimizer::Awake() {
    meshFilter = GetComponent<engine::MeshFilter>();
    if (!meshFilter) meshFilter = gameObject->AddComponent<engine::MeshFilter>();
    meshRenderer = GetComponent<engine::MeshRenderer>();
    if (!meshRenderer) meshRenderer = gameObject->AddComponent<engine::MeshRenderer>();
    if (dropParts) CombineMesh();
}

void MeshOptimizer::Start() {
    // A merge already made in Awake, or by an earlier call to CombineMesh, is not repeated.
    if (!merged_) CombineMesh();
}

// ---- merging ----

void MeshOptimizer::CombineMesh(float /*delay*/) {
    if (!meshFilter || !meshRenderer) return;
    // The parts are gone: the merged mesh is all there is.
    if (dropParts && merged_) return;
    const std::shared_ptr<engine::Material> material = meshRenderer->SharedMaterial();
    const glm::mat4 toOwnSpace = transform->WorldToLocalMatrix();
    std::vector<engine::CombineInstance> entries;
    parts_.clear();
    for (engine::MeshFilter* filter : gameObject->GetComponentsInChildren<engine::MeshFilter>()) {
        auto* renderer = filter->gameObject->GetComponent<engine::MeshRenderer>();
        // Materials are compared by identity, so an equal but separate material keeps its part
        // out. Whether the renderer is enabled is not asked, which is why parts switched off by an
        // earlier merge are found again.
        if (!renderer || !filter->SharedMesh() || renderer->SharedMaterial() != material) continue;
        const bool own = filter == meshFilter.get();
        // Without this test a second merge would add the old merged geometry on top of the parts
        // it came from.
        if (own && filter->SharedMesh() == merged_) continue; // an earlier merge
        // Goes from part space to world to this object's space: unrotated and unscaled, a part at
        // x = 5 under an object at x = 3 lands at x = 2.
        entries.push_back({filter->SharedMesh(), 0, toOwnSpace * filter->transform->LocalToWorldMatrix()});
        if (!own) {
            renderer->SetEnabled(false);
            parts_.emplace_back(renderer);
        }
    }
    merged_ = std::make_shared<engine::Mesh>(gameObject->Name() + kMergedSuffix);
    // The parts' own normals, carried through their matrices: a model's flat faces stay flat.
    merged_->CombineMeshes(entries);
    // Drawn, never read back: a merge again starts from the parts.
    merged_->KeepOnlyOnGpu();
    meshFilter->SetSharedMesh(merged_);
    // Needed when ShowMeshes had switched the merged mesh off before this merge.
    meshRenderer->SetEnabled(true);
    if (dropParts) DropMergedParts();
}

void MeshOptimizer::DropMergedParts() {
    for (const engine::Ref<engine::MeshRenderer>& part : parts_) {
        // The references need no test here, since CombineMesh has just collected them. A part has
        // at least a filter and a renderer, so a count of two means it holds nothing else.
        engine::GameObject& object = *part->gameObject;
        // A part with children or behaviours of its own stays, switched off.
        const bool onlyTheMesh = object.transform.ChildCount() == 0 && object.Components().size() <= 2;
        if (onlyTheMesh) engine::Destroy(&object);
    }
    parts_.clear();
}

// Parts can be destroyed between the merge and this call, hence the test on each reference.
void MeshOptimizer::ShowMeshes() {
    for (const engine::Ref<engine::MeshRenderer>& part : parts_)
        if (part) part->SetEnabled(true);
    if (meshRenderer) meshRenderer->SetEnabled(false);
}

void MeshOptimizer::HideMeshes() {
    for (const engine::Ref<engine::MeshRenderer>& part : parts_)
        if (part) part->SetEnabled(false);
    if (meshRenderer) meshRenderer->SetEnabled(true);
}

// ---- welding ----

std::shared_ptr<engine::Mesh> MeshOptimizer::AutoWeld(std::shared_ptr<engine::Mesh> mesh, float threshold,
                                                      float bucketStep) {
    if (!mesh || mesh->VertexCount() == 0) return mesh;
    const std::vector<glm::vec3>& positions = mesh->Vertices();
    const std::vector<glm::vec3>& normals = mesh->Normals();
    const std::vector<glm::vec4>& colors = mesh->Colors();
    const size_t count = positions.size();
    // Normals and colours only take part in the comparison when there is one for every vertex.
    const bool hasNormals = normals.size() == count;
    const bool hasColors = colors.size() == count;
    const auto alike = [&](size_t a, size_t b) {
        const glm::vec3 apart = positions[a] - positions[b];
        // The threshold is a squared distance: 0.01 joins vertices less than 0.1 apart, and 0
        // joins none, not even coinciding ones.
        if (glm::dot(apart, apart) >= threshold) return false;
        if (hasNormals && glm::dot(normals[a], normals[b]) < kSameNormal) return false;
        if (hasColors && glm::any(glm::greaterThan(glm::abs(colors[a] - colors[b]), glm::vec4(kSameColour))))
            return false;
        return true;
    };

    const Buckets buckets(mesh->GetBounds(), bucketStep);
    // Holds only kept vertices, so a chain cannot creep: with threshold 0.01 and x at 0, 0.08 and
    // 0.16 in one bucket, the second joins the first, but the third is 0.16 from the first and is
    // kept.
    std::unordered_map<BucketKey, std::vector<size_t>, BucketHash> kept; // source indices
    std::vector<uint32_t> replacement(count);
    std::vector<glm::vec3> keptPositions, keptNormals;
    std::vector<glm::vec4> keptColors;
    std::vector<glm::vec2> keptUVs;
    for (size_t i = 0; i < count; ++i) {
        std::vector<size_t>& bucket = kept[buckets.Of(positions[i])];
        bool welded = false;
        for (const size_t earlier : bucket)
            if (alike(i, earlier)) {
                // The earlier vertex was kept, so its entry is already a final index. If only
                // vertex 2 of four matches vertex 0, the replacements are 0, 1, 0, 2.
                replacement[i] = replacement[earlier];
                welded = true;
                break;
            }
        if (welded) continue;
        // Must be read before the position is appended, while the size still equals the new
        // vertex's index.
        replacement[i] = static_cast<uint32_t>(keptPositions.size());
        bucket.push_back(i);
        keptPositions.push_back(positions[i]);
        KeepAttribute(keptNormals, normals, i);
        KeepAttribute(keptColors, colors, i);
        // Texture coordinates are not compared, so a welded vertex takes on those of the vertex it
        // joins.
        KeepAttribute(keptUVs, mesh->UVs(), i);
    }

    std::vector<std::vector<uint32_t>> subMeshes;
    for (int subMesh = 0; subMesh < mesh->SubMeshCount(); ++subMesh) {
        std::vector<uint32_t> indices;
        for (const uint32_t index : mesh->Indices(subMesh))
            if (index < count) indices.push_back(replacement[index]);
        subMeshes.push_back(std::move(indices));
    }
    // Comes only after the attributes and indices have been copied out, because clearing empties
    // the mesh they are read from.
    mesh->Clear();
    mesh->SetVertices(std::move(keptPositions));
    mesh->SetNormals(std::move(keptNormals));
    mesh->SetColors(std::move(keptColors));
    mesh->SetUVs(std::move(keptUVs));
    for (size_t subMesh = 0; subMesh < subMeshes.size(); ++subMesh)
        mesh->SetIndices(std::move(subMeshes[subMesh]), static_cast<int>(subMesh));
    return mesh;
}

} // namespace rivulet::game
