#pragma once
// GPU copies of meshes, keyed by mesh identity. A mesh is uploaded on first use and
// again only when its version moved on: only the vertex runs rewritten in place when that
// is all that changed (a turning piece of a merged board), the whole mesh otherwise;
// dynamic meshes reuse their buffers in place when the size allows. Copies not drawn for a while are
// released, since the cache cannot see when a mesh itself is gone.
//
// A cache that takes vertices (the window's, the one backend of a run) has a mesh kept only
// on the GPU give up its vertex attributes in memory once uploaded, and keeps its copy until
// the mesh is gone, since it could not be uploaded again; the runs later written into such a
// mesh (a turning piece of a merged board) wait in the mesh until this cache takes them.
// Offscreen backends, which may come and go within a run (pictures, tests), leave every mesh
// its data.

#include "engine/render/Mesh.h"
#include "engine/render/gl/GlApi.h"

#include <cstdint>
#include <span>
#include <unordered_map>
#include <vector>

namespace rivulet::engine::gl {

struct GlMesh {
    GLuint vao = 0;
    GLuint vertexBuffer = 0;
    GLuint indexBuffer = 0;
    size_t vertexCount = 0;
    size_t vertexCapacity = 0;          // bytes
    size_t indexCapacity = 0;           // bytes
    std::vector<GLsizei> firstIndex;    // per sub-mesh
    std::vector<GLsizei> indexCount;    // per sub-mesh
    GLenum indexType = GL_UNSIGNED_INT; // GL_UNSIGNED_SHORT where 16 bits number every vertex
    size_t IndexSize() const { return indexType == GL_UNSIGNED_SHORT ? sizeof(uint16_t) : sizeof(uint32_t); }
    uint64_t version = 0;
    uint64_t lastUsedFrame = 0;
    bool onlyCopy = false; // the mesh's vertices in memory were dropped
    // Which attributes the buffer holds; the others are drawn from their defaults.
    bool normals = false;
    bool colors = false;
    bool uvs = false;
};

class GlMeshCache {
public:
    explicit GlMeshCache(bool takesVertices = false) : takesVertices_(takesVertices) {}
    ~GlMeshCache();
    GlMeshCache(const GlMeshCache&) = delete;
    GlMeshCache& operator=(const GlMeshCache&) = delete;

    // The GPU copy, up to date, marked as used in `frame`.
    const GlMesh& Get(const Mesh& mesh, uint64_t frame);
    // Releases copies unused for more than `unusedFrames` drawn frames.
    void Evict(uint64_t frame, uint64_t unusedFrames);
    // Releases the copy of the mesh with this id, if there is one (the mesh is gone).
    void Forget(uint64_t id);
    size_t Size() const { return meshes_.size(); }

private:
    void Upload(const Mesh& mesh, GlMesh& target);
    void UploadRuns(const Mesh& mesh, std::span<const VertexRun> runs, GlMesh& target);
    // The runs written into a mesh whose vertices this cache holds alone.
    void UploadHeldWrites(const Mesh& mesh, GlMesh& target);
    static void Release(GlMesh& target);
    GLuint DefaultsBuffer();

    bool takesVertices_;
    GLuint defaults_ = 0; // the one vertex that attributes a mesh lacks are read from
    std::unordered_map<uint64_t, GlMesh> meshes_;
};

} // namespace rivulet::engine::gl
