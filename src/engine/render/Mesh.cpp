/*
 * Holds triangle geometry in memory along with the bookkeeping that tells a renderer how much of
 * it changed. Replacing an attribute or the triangles ends in Changed(), which bumps the version
 * and forgets the run history, while WriteVertices bumps it and records a run that RunsSince can
 * hand out. Whatever alters the index lists also goes through IndicesChanged(), whose counts and
 * reach outlive the lists themselves. Once DropVerticesAfterUpload has emptied the arrays,
 * droppedVertices_ stands in for the vertex count and writes are held until TakeWrites.
 */
#include "engine/render/Mesh.h"

#include "engine/render/ResourceId.h"
#include "engine/render/VisualChanges.h"

#include <algorithm>

namespace rivulet::engine {
namespace {

// Indices() returns a reference, so an out-of-range sub-mesh needs an empty list that outlives the
// call.
const std::vector<uint32_t>& NoIndices() {
    static const std::vector<uint32_t> none;
    return none;
}

template <class T>
void AppendAttribute(std::vector<T>& merged, const std::vector<T>& source, size_t vertexCount, T fallback,
                     size_t mergedBefore) {
    // Keep the merged array exactly as long as the merged vertices, whatever the parts hold.
    merged.resize(mergedBefore, fallback);
    // A source of the wrong length is ignored whole, not copied in part: with 4 vertices merged
    // before, a part of 3 and a source of 2, three fallbacks bring the array to 7.
    if (source.size() == vertexCount)
        merged.insert(merged.end(), source.begin(), source.end());
    else
        merged.resize(mergedBefore + vertexCount, fallback);
}

} // namespace

Mesh::Mesh(std::string name) : name_(std::move(name)), id_(NextResourceId()) {}

Mesh::~Mesh() {
    RetireResource(id_);
}

// The copy starts at version 1 with no runs, so Changed() is not needed. The only-on-GPU mark is
// not carried over, so the copy keeps its arrays after an upload.
std::shared_ptr<Mesh> Mesh::Clone() const {
    auto copy = std::make_shared<Mesh>(name_ + " (Instance)");
    copy->vertices_ = vertices_;
    copy->normals_ = normals_;
    copy->colors_ = colors_;
    copy->uvs_ = uvs_;
    copy->subMeshes_ = subMeshes_;
    copy->IndicesChanged();
    // Copied instead of recomputed, as WriteVertices may have left the box wider than the
    // vertices.
    copy->bounds_ = bounds_;
    copy->dynamic_ = dynamic_;
    return copy;
}

void Mesh::SetVertices(std::vector<glm::vec3> vertices) {
    vertices_ = std::move(vertices);
    RecalculateBounds();
    Changed();
}

void Mesh::WriteVertices(size_t first, std::span<const glm::vec3> positions,
                         std::span<const glm::vec3> normals) {
    const size_t total = droppedVertices_ > 0 ? droppedVertices_ : vertices_.size();
    // The test on `first` keeps the unsigned subtraction from wrapping. With 100 vertices, 5
    // positions at 98 are cut to 2, and at 100 to none.
    positions = positions.first(first < total ? std::min(positions.size(), total - first) : 0);
    normals = normals.first(std::min(normals.size(), positions.size()));
    VertexRun run;
    run.first = first;
    run.count = positions.size();
    for (const glm::vec3& position : positions)
        run.after.Encapsulate(position);
    if (droppedVertices_ > 0) {
        // The old positions are gone from memory, so the parts' boxes give the area covered
        // before.
        run.before = MovePartBounds(first, positions);
        writtenPositions_.Write(first, positions);
        // Normals that did not match the vertices were uploaded facing up, and stay so.
        if (droppedNormals_) writtenNormals_.Write(first, normals);
    } else {
        for (size_t i = 0; i < positions.size(); ++i) {
            // The old position has to be read before the next line overwrites it.
            run.before.Encapsulate(vertices_[first + i]);
            vertices_[first + i] = positions[i];
        }
        for (size_t i = 0; i < normals.size() && first + i < normals_.size(); ++i)
            normals_[first + i] = normals[i];
    }
    bounds_.Encapsulate(run.after);
    ++version_;
    VisualChanges::Mark();
    run.version = version_;
    // The evicted run's version becomes the oldest one that can still be answered. Runs 2 to 65
    // fill the list; writing 66 evicts 2, after which a reader at 2 still gets 3 to 66 and a
    // reader at 1 gets nullopt.
    if (runs_.size() == MaxRuns) {
        runsFrom_ = runs_.front().version;
        runs_.erase(runs_.begin());
    }
    runs_.push_back(run);
}

// Needs partStarts_ in ascending order and `positions` already cut to the dropped vertices. With
// parts at 0, 10 and 20 of 30 vertices, a run of 10 from 12 ends at 22: the search finds 20, steps
// back to 10, and the loop visits the parts at 10 and 20. Both are rewritten only in part, so
// their boxes grow.
Bounds Mesh::MovePartBounds(size_t first, std::span<const glm::vec3> positions) {
    const size_t end = first + positions.size();
    Bounds before;
    auto part = std::upper_bound(partStarts_.begin(), partStarts_.end(), first);
    for (auto at = part == partStarts_.begin() ? part : std::prev(part); at != partStarts_.end() && *at < end;
         ++at) {
        const auto index = static_cast<size_t>(at - partStarts_.begin());
        const size_t stop = std::next(at) == partStarts_.end() ? droppedVertices_ : *std::next(at);
        Bounds now;
        for (size_t i = std::max(*at, first); i < std::min(stop, end); ++i)
            now.Encapsulate(positions[i - first]);
        before.Encapsulate(partBounds_[index]);
        // A part rewritten whole is where it was written; one rewritten in part may be anywhere
        // it was or is.
        if (first <= *at && end >= stop)
            partBounds_[index] = now;
        else
            partBounds_[index].Encapsulate(now);
    }
    return before;
}

// Runs are stored in ascending version, so all from the first newer one onwards are wanted; a
// reader already at version_ gets an empty span. The span points into runs_ and must not be kept
// across the next write or change.
std::optional<std::span<const VertexRun>> Mesh::RunsSince(uint64_t version) const {
    if (version < runsFrom_ || version > version_) return std::nullopt;
    const auto newer = std::find_if(runs_.begin(), runs_.end(),
                                    [version](const VertexRun& run) { return run.version > version; });
    // A pointer and a count: the browser build's C++ library has no span of two iterators.
    return std::span<const VertexRun>(runs_.data() + (newer - runs_.begin()),
                                      static_cast<size_t>(runs_.end() - newer));
}

void Mesh::SetNormals(std::vector<glm::vec3> normals) {
    normals_ = std::move(normals);
    Changed();
}

void Mesh::SetColors(std::vector<glm::vec4> colors) {
    colors_ = std::move(colors);
    Changed();
}

void Mesh::SetUVs(std::vector<glm::vec2> uvs) {
    uvs_ = std::move(uvs);
    Changed();
}

void Mesh::SetSubMeshCount(int count) {
    subMeshes_.resize(static_cast<size_t>(std::max(count, 0)));
    // IndexCount and IsValid check only SubMeshCount() before indexing the per-sub-mesh arrays, so
    // those must be resized along with the list.
    IndicesChanged();
    Changed();
}

const std::vector<uint32_t>& Mesh::Indices(int subMesh) const {
    if (subMesh < 0 || subMesh >= SubMeshCount()) return NoIndices();
    return subMeshes_[static_cast<size_t>(subMesh)];
}

size_t Mesh::IndexCount(int subMesh) const {
    if (subMesh < 0 || subMesh >= SubMeshCount()) return 0;
    return indexCounts_[static_cast<size_t>(subMesh)];
}

void Mesh::SetIndices(std::vector<uint32_t> indices, int subMesh) {
    if (subMesh < 0) return;
    if (subMesh >= SubMeshCount()) subMeshes_.resize(static_cast<size_t>(subMesh) + 1);
    // Rounds down to whole triangles: 8 indices become 6, and 2 become none.
    indices.resize(indices.size() - indices.size() % 3);
    subMeshes_[static_cast<size_t>(subMesh)] = std::move(indices);
    IndicesChanged();
    Changed();
}

// Indices are joined without any offset because the sub-meshes share one vertex array.
std::vector<uint32_t> Mesh::AllIndices() const {
    std::vector<uint32_t> all;
    for (const auto& indices : subMeshes_)
        all.insert(all.end(), indices.begin(), indices.end());
    return all;
}

void Mesh::Clear() {
    vertices_.clear();
    normals_.clear();
    colors_.clear();
    uvs_.clear();
    subMeshes_.clear();
    IndicesChanged();
    bounds_ = Bounds{};
    Changed();
}

void Mesh::RecalculateNormals() {
    std::vector<glm::vec3> normals(vertices_.size(), glm::vec3(0.0f));
    for (const auto& indices : subMeshes_) {
        for (size_t t = 0; t + 2 < indices.size(); t += 3) {
            const uint32_t a = indices[t];
            const uint32_t b = indices[t + 1];
            const uint32_t c = indices[t + 2];
            // A triangle with a corner past the vertices is skipped whole, so it adds nothing to
            // its other corners.
            if (a >= vertices_.size() || b >= vertices_.size() || c >= vertices_.size()) continue;
            // Clockwise triangles face the viewer in left-handed axes, hence this order;
            // the cross product's length weights each face by its area.
            const glm::vec3 face = glm::cross(vertices_[b] - vertices_[a], vertices_[c] - vertices_[a]);
            normals[a] += face;
            normals[b] += face;
            normals[c] += face;
        }
    }
    for (glm::vec3& normal : normals) {
        const float length = glm::length(normal);
        // A vertex in no triangle, or whose faces cancel out, has a sum near zero; it gets the up
        // normal instead of a division by zero.
        normal = length > 1e-12f ? normal / length : glm::vec3(0.0f, 1.0f, 0.0f);
    }
    normals_ = std::move(normals);
    Changed();
}

// Starts from an empty box, so this can shrink bounds that WriteVertices only grew. It bumps no
// version.
void Mesh::RecalculateBounds() {
    bounds_ = Bounds{};
    for (const glm::vec3& vertex : vertices_)
        bounds_.Encapsulate(vertex);
}

// Takes effect on the parts' boxes only if set before the drop, since DropVerticesAfterUpload
// reads it to choose between one box per part and one for the whole mesh.
void Mesh::MarkDynamic() {
    dynamic_ = true;
}

// The result is built in locals and moved in at the end, so this mesh may itself be among the
// parts. Each part brings all its mesh's vertices, not just those its sub-mesh uses; two
// sub-meshes of one mesh therefore copy them twice.
void Mesh::CombineMeshes(const std::vector<CombineInstance>& parts, bool mergeSubMeshes, bool useMatrices) {
    std::vector<glm::vec3> vertices;
    std::vector<glm::vec3> normals;
    std::vector<glm::vec4> colors;
    std::vector<glm::vec2> uvs;
    std::vector<std::vector<uint32_t>> subMeshes;
    std::vector<size_t> partStarts;
    if (mergeSubMeshes) subMeshes.resize(1);
    // Sized once: a board of a thousand pieces would otherwise keep up to twice its size.
    // An attribute no part carries stays empty (drawn with its default) rather than filled.
    size_t vertexTotal = 0;
    size_t indexTotal = 0;
    bool anyNormals = false;
    bool anyColors = false;
    bool anyUVs = false;
    for (const CombineInstance& part : parts)
        if (part.mesh) {
            const size_t count = part.mesh->vertices_.size();
            vertexTotal += count;
            indexTotal += part.mesh->Indices(part.subMesh).size();
            anyNormals = anyNormals || (count > 0 && part.mesh->normals_.size() == count);
            anyColors = anyColors || (count > 0 && part.mesh->colors_.size() == count);
            anyUVs = anyUVs || (count > 0 && part.mesh->uvs_.size() == count);
        }
    vertices.reserve(vertexTotal);
    if (anyNormals) normals.reserve(vertexTotal);
    if (anyColors) colors.reserve(vertexTotal);
    if (anyUVs) uvs.reserve(vertexTotal);
    if (mergeSubMeshes) subMeshes.front().reserve(indexTotal);

    for (const CombineInstance& part : parts) {
        if (!part.mesh) continue;
        const Mesh& source = *part.mesh;
        const size_t base = vertices.size();
        const size_t count = source.vertices_.size();
        // Parts without vertices are left out to keep the starts strictly ascending: sizes 4, 0
        // and 6 give starts 0 and 4.
        if (count > 0) partStarts.push_back(base);
        const glm::mat3 normalMatrix = glm::transpose(glm::inverse(glm::mat3(part.transform)));

        for (const glm::vec3& vertex : source.vertices_)
            vertices.push_back(useMatrices ? glm::vec3(part.transform * glm::vec4(vertex, 1.0f)) : vertex);
        if (anyNormals) {
            AppendAttribute(normals, source.normals_, count, glm::vec3(0.0f, 1.0f, 0.0f), base);
            // Runs over this part's range only, filled-in defaults included, so an up normal turns
            // with its part.
            if (useMatrices)
                for (size_t i = base; i < normals.size(); ++i)
                    normals[i] = glm::normalize(normalMatrix * normals[i]);
        }
        if (anyColors) AppendAttribute(colors, source.colors_, count, glm::vec4(1.0f), base);
        if (anyUVs) AppendAttribute(uvs, source.uvs_, count, glm::vec2(0.0f), base);

        // Skipped parts add no sub-mesh, so the numbers of later ones move down.
        if (!mergeSubMeshes) subMeshes.emplace_back();
        std::vector<uint32_t>& target = subMeshes.back();
        const std::vector<uint32_t>& indices = source.Indices(part.subMesh);
        // A mirroring matrix turns clockwise triangles counter-clockwise; swapping two corners
        // keeps their fronts facing out once merged, where no per-draw flip can help.
        const bool mirrored = useMatrices && glm::determinant(glm::mat3(part.transform)) < 0.0f;
        // With base 10, the triangle 0, 1, 2 becomes 10, 11, 12, or 10, 12, 11 when mirrored.
        for (size_t i = 0; i + 2 < indices.size(); i += 3) {
            target.push_back(indices[i] + static_cast<uint32_t>(base));
            target.push_back(indices[mirrored ? i + 2 : i + 1] + static_cast<uint32_t>(base));
            target.push_back(indices[mirrored ? i + 1 : i + 2] + static_cast<uint32_t>(base));
        }
    }

    vertices_ = std::move(vertices);
    normals_ = std::move(normals);
    colors_ = std::move(colors);
    uvs_ = std::move(uvs);
    subMeshes_ = std::move(subMeshes);
    IndicesChanged();
    RecalculateBounds();
    Changed();
    // Must come after Changed(), which clears partStarts_.
    partStarts_ = std::move(partStarts);
}

bool Mesh::IsValid(int subMesh) const {
    // Asked for every drawn item of every frame: the reach is kept when the indices change.
    if (subMesh < 0 || subMesh >= SubMeshCount()) return true;
    // At most one of the two sizes is non-zero. A largest index of 99 gives a reach of 100 and so
    // needs 100 vertices; an empty sub-mesh has reach 0 and passes.
    return indexReach_[static_cast<size_t>(subMesh)] <= std::max(vertices_.size(), droppedVertices_);
}

void Mesh::DropVerticesAfterUpload() const {
    // A repeated call finds no vertices and returns, keeping the recorded count and boxes.
    if (!onlyOnGpu_ || vertices_.empty()) return;
    droppedVertices_ = vertices_.size();
    droppedNormals_ = normals_.size() == vertices_.size();
    // A mesh that was not merged is one part, and so is one not meant to be rewritten in place
    // (merged scenery): a box for each of its many parts would only take room.
    if (partStarts_.empty() || !dynamic_) std::vector<size_t>{0}.swap(partStarts_);
    partBounds_.assign(partStarts_.size(), Bounds{});
    for (size_t part = 0; part < partStarts_.size(); ++part) {
        const size_t stop = part + 1 < partStarts_.size() ? partStarts_[part + 1] : vertices_.size();
        for (size_t i = partStarts_[part]; i < stop; ++i)
            partBounds_[part].Encapsulate(vertices_[i]);
    }
    // Swapping with a temporary releases the memory, which clear() would keep as capacity.
    std::vector<glm::vec3>().swap(vertices_);
    std::vector<glm::vec3>().swap(normals_);
    std::vector<glm::vec4>().swap(colors_);
    std::vector<glm::vec2>().swap(uvs_);
    // Only the inner lists are emptied, so SubMeshCount() holds. IndicesChanged() must not follow,
    // or the kept counts and reach would fall to zero.
    for (std::vector<uint32_t>& indices : subMeshes_)
        std::vector<uint32_t>().swap(indices);
}

// Leaves runs_ alone: RunsSince still serves readers after the held writes are taken.
void Mesh::TakeWrites() const {
    writtenPositions_.Clear();
    writtenNormals_.Clear();
}

void Mesh::IndicesChanged() {
    indexCounts_.clear();
    for (const std::vector<uint32_t>& indices : subMeshes_)
        indexCounts_.push_back(indices.size());
    indexReach_.assign(subMeshes_.size(), 0);
    for (size_t subMesh = 0; subMesh < subMeshes_.size(); ++subMesh)
        for (const uint32_t index : subMeshes_[subMesh])
            indexReach_[subMesh] = std::max(indexReach_[subMesh], static_cast<size_t>(index) + 1);
}

// The version is bumped before runsFrom_ takes it, so readers of earlier versions get nullopt and
// one at the new version gets an empty list.
void Mesh::Changed() {
    ++version_;
    droppedVertices_ = 0;
    partStarts_.clear();
    partBounds_.clear();
    TakeWrites();
    VisualChanges::Mark();
    runs_.clear();
    runsFrom_ = version_;
}

} // namespace rivulet::engine
