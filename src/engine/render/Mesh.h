#pragma once
// Triangle geometry: positions, normals, vertex colours, texture coordinates and one
// index list per sub-mesh (each sub-mesh draws with its own material).
//
// Meshes are shared through std::shared_ptr; a mesh filter may hold a shared mesh or
// its own copy (MeshFilter::GetMesh). Every change bumps Version(); the render backend
// uploads a mesh again only when its version moved on, and a mesh marked dynamic keeps
// buffers meant for rewriting every frame (water surfaces, turning pieces).
//
// Attribute arrays that do not match the vertex count are drawn with defaults (normals
// up, colours white, uv zero) rather than read past their end; a sub-mesh whose indices
// point past the vertices is not drawn at all (IsValid tells which).
// A mesh remembers the vertex runs WriteVertices rewrote since its last other change
// (RunsSince), so that a renderer can upload and redraw only what those runs cover.
//
// Vertex colours are sRGB with straight alpha; the transparent pass takes water's alpha
// from them. Triangles wind clockwise seen from their front side (the usual order for
// left-handed axes); back faces are culled unless the material says otherwise.

#include "engine/render/Bounds.h"
#include "engine/render/RangeWrites.h"

#include <cstdint>
#include <glm/glm.hpp>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace rivulet::engine {

class Mesh;

// One part of a merge: a mesh's sub-mesh placed by a matrix.
struct CombineInstance {
    std::shared_ptr<const Mesh> mesh;
    int subMesh = 0;
    glm::mat4 transform{1.0f};
};

// Vertices [first, first + count) rewritten in place; `before` and `after` are the boxes
// they filled before and after the write, in the mesh's own space.
struct VertexRun {
    uint64_t version = 0; // the mesh's version once the run was written
    size_t first = 0;
    size_t count = 0;
    Bounds before;
    Bounds after;
};

class Mesh {
public:
    // Runs kept at most; a reader further behind sees the whole mesh as changed.
    static constexpr size_t MaxRuns = 64;

    explicit Mesh(std::string name = {});
    ~Mesh();
    Mesh(const Mesh&) = delete;
    Mesh& operator=(const Mesh&) = delete;

    // A deep copy with its own identity (and " (Instance)" added to the name).
    std::shared_ptr<Mesh> Clone() const;

    const std::string& Name() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }

    int VertexCount() const { return static_cast<int>(vertices_.size()); }
    const std::vector<glm::vec3>& Vertices() const { return vertices_; }
    const std::vector<glm::vec3>& Normals() const { return normals_; }
    const std::vector<glm::vec4>& Colors() const { return colors_; }
    const std::vector<glm::vec2>& UVs() const { return uvs_; }
    // Positions keep the bounds up to date.
    void SetVertices(std::vector<glm::vec3> vertices);
    void SetNormals(std::vector<glm::vec3> normals);
    void SetColors(std::vector<glm::vec4> colors);
    // Rewrites the positions and normals of the vertices from `first` on in place, for a part
    // of a merged mesh that moves: the cost is the run, not the mesh. The bounds grow to hold
    // the new positions (never shrink); a run past the end is cut at the end. `normals` may be
    // shorter than `positions` or empty. Once the vertices live on the GPU alone the run is kept
    // for the backend instead (see KeepOnlyOnGpu), and its `before` box is that of the merged
    // parts it touches (of the whole mesh, for one not marked dynamic).
    void WriteVertices(size_t first, std::span<const glm::vec3> positions,
                       std::span<const glm::vec3> normals);
    // For a reader that saw the mesh at `version`: the runs written since, oldest first, when
    // nothing else changed since then (empty when nothing changed at all); nullopt when the
    // mesh changed otherwise, or too long ago to tell.
    std::optional<std::span<const VertexRun>> RunsSince(uint64_t version) const;
    void SetUVs(std::vector<glm::vec2> uvs);

    int SubMeshCount() const { return static_cast<int>(subMeshes_.size()); }
    // Grows or shrinks the list; new sub-meshes are empty.
    void SetSubMeshCount(int count);
    // Triangle list of one sub-mesh; empty for an index out of range, and for a mesh whose
    // triangles the backend holds alone (see KeepOnlyOnGpu).
    const std::vector<uint32_t>& Indices(int subMesh = 0) const;
    // How many indices the sub-mesh draws, wherever they are kept; 0 for an index out of range.
    size_t IndexCount(int subMesh = 0) const;
    // Sets one sub-mesh's triangles, adding sub-meshes up to `subMesh` when needed.
    // A list whose length is not a multiple of three drops the incomplete triangle.
    void SetIndices(std::vector<uint32_t> indices, int subMesh = 0);
    // Every sub-mesh's triangles, in sub-mesh order.
    std::vector<uint32_t> AllIndices() const;

    // Removes all vertices, attributes and sub-meshes (keeps the dynamic mark).
    void Clear();

    // Smooth normals: each vertex gets the area-weighted mean of its triangles' normals.
    // Low-poly models keep their faces flat by not sharing vertices between faces.
    void RecalculateNormals();
    const Bounds& GetBounds() const { return bounds_; }
    void RecalculateBounds();

    // Geometry made once and never read back (merged scenery, the merged board): a backend that
    // keeps its own copy on the GPU may drop the vertex attributes and the triangles in memory
    // after uploading them. The index counts, the indices' reach and the bounds stay, so the mesh
    // still draws and culls; Vertices(), Indices() and the other attributes are empty from then
    // on. Runs written since (WriteVertices) are kept until that backend takes them
    // (HeldWrites), each vertex's latest write only; any other change leaves the mesh undrawn
    // until it has vertices again. Drawing without such a backend keeps everything.
    void KeepOnlyOnGpu() { onlyOnGpu_ = true; }
    bool OnlyOnGpu() const { return onlyOnGpu_; }
    // For the backend, once its copy is made; nothing for a mesh not kept only on the GPU.
    void DropVerticesAfterUpload() const;
    // True while the backend holds the vertices alone and only runs were written since.
    bool VerticesOnlyOnGpu() const { return droppedVertices_ > 0; }
    // The positions and normals written since the vertices were dropped or last taken.
    struct HeldWrites {
        const RangeWrites<glm::vec3>& positions;
        const RangeWrites<glm::vec3>& normals;
    };
    HeldWrites WritesHeld() const { return {writtenPositions_, writtenNormals_}; }
    // For the backend, once it has copied them.
    void TakeWrites() const;

    // Hints the backend that this mesh is rewritten often.
    void MarkDynamic();
    bool IsDynamic() const { return dynamic_; }

    // Replaces this mesh with the union of `parts`. With mergeSubMeshes every part lands
    // in sub-mesh 0; otherwise each part becomes its own sub-mesh. With useMatrices the
    // parts' positions and normals are transformed (normals by the inverse transpose).
    // Attributes missing in some part are filled with their defaults so that the merged
    // arrays always match the vertex count; one that no part has stays empty. Parts without
    // a mesh are skipped.
    void CombineMeshes(const std::vector<CombineInstance>& parts, bool mergeSubMeshes = true,
                       bool useMatrices = true);

    // False when an index of `subMesh` points past the vertices (the backend skips it).
    bool IsValid(int subMesh) const;

    uint64_t Id() const { return id_; }
    uint64_t Version() const { return version_; }

private:
    void Changed();
    void IndicesChanged();
    // The box the dropped vertices [first, first + size) filled, the parts' boxes moved to `positions`.
    Bounds MovePartBounds(size_t first, std::span<const glm::vec3> positions);

    std::string name_;
    // Dropped by the backend (DropVerticesAfterUpload), which sees meshes as const.
    mutable std::vector<glm::vec3> vertices_;
    mutable std::vector<glm::vec3> normals_;
    mutable std::vector<glm::vec4> colors_;
    mutable std::vector<glm::vec2> uvs_;
    mutable size_t droppedVertices_ = 0;                   // how many the backend holds alone; 0 once changed
    mutable bool droppedNormals_ = false;                  // whether those had normals
    mutable std::vector<std::vector<uint32_t>> subMeshes_; // emptied once the backend holds them
    std::vector<size_t> indexReach_;  // per sub-mesh: one past its largest index, 0 when empty
    std::vector<size_t> indexCounts_; // per sub-mesh, kept when the backend holds the triangles
    // Where each merged part starts (CombineMeshes), and once the vertices are dropped the box of
    // each: what a run rewritten then covered before, without the positions it replaced.
    mutable std::vector<size_t> partStarts_;
    mutable std::vector<Bounds> partBounds_;
    mutable RangeWrites<glm::vec3> writtenPositions_;
    mutable RangeWrites<glm::vec3> writtenNormals_;
    std::vector<VertexRun> runs_;
    uint64_t runsFrom_ = 1; // every change after this version is in runs_
    Bounds bounds_;
    bool dynamic_ = false;
    bool onlyOnGpu_ = false;
    uint64_t id_;
    uint64_t version_ = 1;
};

} // namespace rivulet::engine
