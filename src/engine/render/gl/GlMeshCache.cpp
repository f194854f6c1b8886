#include "engine/render/gl/GlMeshCache.h"

#include <algorithm>
#include <cmath>

namespace rivulet::engine::gl {
namespace {

// Packed: 28 bytes a vertex instead of 48. A normal needs no more than ten bits an axis (it is
// normalised again in the shader) and a colour is 8-bit sRGB, as a texture's is; a board of a
// thousand pieces holds a third of a million vertices. One buffer holds every vertex's
// position, then every vertex's normal, then every vertex's look (colour and uv): a turning
// piece rewrites positions and normals alone, wherever the mesh keeps them.
using Normal = uint32_t; // GL_INT_2_10_10_10_REV
struct Look {
    glm::u8vec4 color;
    glm::vec2 uv;
};
static_assert(sizeof(glm::vec3) + sizeof(Normal) + sizeof(Look) == 28);

Normal PackNormal(glm::vec3 normal) {
    const auto axis = [](float value) {
        const auto scaled = static_cast<int32_t>(std::lround(std::clamp(value, -1.0f, 1.0f) * 511.0f));
        return static_cast<uint32_t>(scaled) & 0x3FFu;
    };
    return axis(normal.x) | axis(normal.y) << 10 | axis(normal.z) << 20;
}

glm::u8vec4 PackColor(glm::vec4 color) {
    return glm::u8vec4(glm::round(glm::clamp(color, 0.0f, 1.0f) * 255.0f));
}

std::vector<Normal> PackNormals(std::span<const glm::vec3> normals) {
    std::vector<Normal> packed(normals.size());
    std::transform(normals.begin(), normals.end(), packed.begin(), PackNormal);
    return packed;
}

// Normals of vertices [first, first + count) of `mesh`; normals whose length does not match
// are drawn facing up (see Mesh.h).
std::vector<Normal> Normals(const Mesh& mesh, size_t first, size_t count) {
    if (mesh.Normals().size() == mesh.Vertices().size())
        return PackNormals(std::span(mesh.Normals()).subspan(first, count));
    return std::vector<Normal>(count, PackNormal(glm::vec3(0.0f, 1.0f, 0.0f)));
}

// Every vertex's look; colours and uvs whose length does not match are white and zero.
std::vector<Look> Looks(const Mesh& mesh) {
    const size_t total = mesh.Vertices().size();
    const bool colors = mesh.Colors().size() == total;
    const bool uvs = mesh.UVs().size() == total;
    std::vector<Look> looks(total);
    for (size_t i = 0; i < total; ++i)
        looks[i] = {colors ? PackColor(mesh.Colors()[i]) : glm::u8vec4(255),
                    uvs ? mesh.UVs()[i] : glm::vec2(0.0f)};
    return looks;
}

void* At(size_t offset) {
    return reinterpret_cast<void*>(offset);
}

size_t NormalsAt(size_t vertexCount) {
    return vertexCount * sizeof(glm::vec3);
}

size_t LooksAt(size_t vertexCount) {
    return NormalsAt(vertexCount) + vertexCount * sizeof(Normal);
}

void DescribeLayout(size_t vertexCount) {
    const auto lookStride = static_cast<GLsizei>(sizeof(Look));
    const size_t looks = LooksAt(vertexCount);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(glm::vec3), At(0));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 4, GL_INT_2_10_10_10_REV, GL_TRUE, sizeof(Normal), At(NormalsAt(vertexCount)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, lookStride, At(looks + offsetof(Look, color)));
    glEnableVertexAttribArray(3);
    glVertexAttribPointer(3, 2, GL_FLOAT, GL_FALSE, lookStride, At(looks + offsetof(Look, uv)));
}

// Makes room for `bytes` in the bound buffer when it needs more (static meshes always start
// afresh, as the driver prefers).
void Reserve(GLenum target, size_t& capacity, size_t bytes, GLenum usage) {
    if (bytes > capacity || usage == GL_STATIC_DRAW) {
        glBufferData(target, static_cast<GLsizeiptr>(bytes), nullptr, usage);
        capacity = bytes;
    }
}

void Write(GLenum target, size_t offset, const void* data, size_t bytes) {
    if (bytes > 0)
        glBufferSubData(target, static_cast<GLintptr>(offset), static_cast<GLsizeiptr>(bytes), data);
}

} // namespace

GlMeshCache::~GlMeshCache() {
    for (auto& [id, mesh] : meshes_)
        Release(mesh);
}

const GlMesh& GlMeshCache::Get(const Mesh& mesh, uint64_t frame) {
    GlMesh& entry = meshes_[mesh.Id()];
    if (entry.version != mesh.Version()) {
        const auto runs = entry.vao ? mesh.RunsSince(entry.version) : std::nullopt;
        if (entry.vao && takesVertices_ && mesh.VerticesOnlyOnGpu())
            UploadHeldWrites(mesh, entry);
        else if (runs)
            UploadRuns(mesh, *runs, entry);
        else
            Upload(mesh, entry);
    }
    entry.lastUsedFrame = frame;
    return entry;
}

void GlMeshCache::UploadRuns(const Mesh& mesh, std::span<const VertexRun> runs, GlMesh& target) {
    // Runs never change how many vertices there are, so the buffer holds them all already.
    glBindBuffer(GL_ARRAY_BUFFER, target.vertexBuffer);
    const size_t total = mesh.Vertices().size();
    for (const VertexRun& run : runs) {
        const size_t count = std::min(run.count, total - std::min(run.first, total));
        if (count == 0) continue;
        Write(GL_ARRAY_BUFFER, run.first * sizeof(glm::vec3), mesh.Vertices().data() + run.first,
              count * sizeof(glm::vec3));
        const std::vector<Normal> normals = Normals(mesh, run.first, count);
        Write(GL_ARRAY_BUFFER, NormalsAt(total) + run.first * sizeof(Normal), normals.data(),
              count * sizeof(Normal));
    }
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    target.version = mesh.Version();
}

void GlMeshCache::UploadHeldWrites(const Mesh& mesh, GlMesh& target) {
    const Mesh::HeldWrites writes = mesh.WritesHeld();
    const size_t total = target.vertexCount;
    glBindBuffer(GL_ARRAY_BUFFER, target.vertexBuffer);
    for (const auto& [first, positions] : writes.positions.Runs())
        Write(GL_ARRAY_BUFFER, first * sizeof(glm::vec3), positions.data(),
              positions.size() * sizeof(glm::vec3));
    for (const auto& [first, normals] : writes.normals.Runs()) {
        const std::vector<Normal> packed = PackNormals(normals);
        Write(GL_ARRAY_BUFFER, NormalsAt(total) + first * sizeof(Normal), packed.data(),
              packed.size() * sizeof(Normal));
    }
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    mesh.TakeWrites();
    target.version = mesh.Version();
}

void GlMeshCache::Upload(const Mesh& mesh, GlMesh& target) {
    const size_t count = mesh.Vertices().size();
    if (!target.vao) {
        glGenVertexArrays(1, &target.vao);
        glGenBuffers(1, &target.vertexBuffer);
        glGenBuffers(1, &target.indexBuffer);
    }
    const GLenum usage = mesh.IsDynamic() ? GL_DYNAMIC_DRAW : GL_STATIC_DRAW;

    std::vector<uint32_t> indices;
    target.firstIndex.clear();
    target.indexCount.clear();
    for (int subMesh = 0; subMesh < mesh.SubMeshCount(); ++subMesh) {
        const auto& part = mesh.Indices(subMesh);
        target.firstIndex.push_back(static_cast<GLsizei>(indices.size()));
        target.indexCount.push_back(static_cast<GLsizei>(part.size()));
        indices.insert(indices.end(), part.begin(), part.end());
    }

    glBindVertexArray(target.vao);
    glBindBuffer(GL_ARRAY_BUFFER, target.vertexBuffer);
    Reserve(GL_ARRAY_BUFFER, target.vertexCapacity, LooksAt(count) + count * sizeof(Look), usage);
    Write(GL_ARRAY_BUFFER, 0, mesh.Vertices().data(), count * sizeof(glm::vec3));
    const std::vector<Normal> normals = Normals(mesh, 0, count);
    Write(GL_ARRAY_BUFFER, NormalsAt(count), normals.data(), count * sizeof(Normal));
    const std::vector<Look> looks = Looks(mesh);
    Write(GL_ARRAY_BUFFER, LooksAt(count), looks.data(), count * sizeof(Look));
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, target.indexBuffer);
    Reserve(GL_ELEMENT_ARRAY_BUFFER, target.indexCapacity, indices.size() * sizeof(uint32_t), usage);
    Write(GL_ELEMENT_ARRAY_BUFFER, 0, indices.data(), indices.size() * sizeof(uint32_t));
    DescribeLayout(count);
    glBindVertexArray(0);
    target.version = mesh.Version();
    target.vertexCount = count;
    if (takesVertices_) mesh.DropVerticesAfterUpload();
    target.onlyCopy = mesh.VerticesOnlyOnGpu();
}

void GlMeshCache::Evict(uint64_t frame, uint64_t unusedFrames) {
    for (auto it = meshes_.begin(); it != meshes_.end();) {
        if (!it->second.onlyCopy && frame - it->second.lastUsedFrame > unusedFrames) {
            Release(it->second);
            it = meshes_.erase(it);
        } else {
            ++it;
        }
    }
}

void GlMeshCache::Forget(uint64_t id) {
    const auto found = meshes_.find(id);
    if (found == meshes_.end()) return;
    Release(found->second);
    meshes_.erase(found);
}

void GlMeshCache::Release(GlMesh& target) {
    if (!target.vao) return;
    glDeleteVertexArrays(1, &target.vao);
    glDeleteBuffers(1, &target.vertexBuffer);
    glDeleteBuffers(1, &target.indexBuffer);
    target = GlMesh{};
}

} // namespace rivulet::engine::gl
