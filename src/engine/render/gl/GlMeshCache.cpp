#include "engine/render/gl/GlMeshCache.h"

#include <algorithm>
#include <cmath>

namespace rivulet::engine::gl {
namespace {

// Packed: at most 28 bytes a vertex instead of 48. A normal needs no more than ten bits an axis
// (it is normalised again in the shader) and a colour is 8-bit sRGB, as a texture's is; a board
// of a thousand pieces holds a third of a million vertices. One buffer holds every vertex's
// position, then every vertex's normal, colour and uv, each only where the mesh has them: most
// models are coloured by their vertices and have no uvs. An attribute a mesh lacks is read from
// one shared vertex of defaults, as an attribute that advances per instance: every vertex of the
// one instance drawn reads it. (A constant attribute value would do the same, but it is the
// context's and not the vertex array's, so it must be set at draws, and the software renderer
// keeps a buffer for uploading it.) A turning piece rewrites positions and normals alone,
// wherever the mesh keeps them.
using Normal = uint32_t; // GL_INT_2_10_10_10_REV
static_assert(sizeof(glm::vec3) + sizeof(Normal) + sizeof(glm::u8vec4) + sizeof(glm::vec2) == 28);

Normal PackNormal(glm::vec3 normal) {
    const auto axis = [](float value) {
        const auto scaled = static_cast<int32_t>(std::lround(std::clamp(value, -1.0f, 1.0f) * 511.0f));
        return static_cast<uint32_t>(scaled) & 0x3FFu;
    };
    return axis(normal.x) | axis(normal.y) << 10 | axis(normal.z) << 20;
}

std::vector<Normal> PackNormals(std::span<const glm::vec3> normals) {
    std::vector<Normal> packed(normals.size());
    std::transform(normals.begin(), normals.end(), packed.begin(), PackNormal);
    return packed;
}

std::vector<glm::u8vec4> PackColors(std::span<const glm::vec4> colors) {
    std::vector<glm::u8vec4> packed(colors.size());
    std::transform(colors.begin(), colors.end(), packed.begin(), [](glm::vec4 color) {
        return glm::u8vec4(glm::round(glm::clamp(color, 0.0f, 1.0f) * 255.0f));
    });
    return packed;
}

// Where each plane starts in a buffer of `count` vertices laid out as `mesh` says.
size_t NormalsAt(size_t count) {
    return count * sizeof(glm::vec3);
}
size_t ColorsAt(const GlMesh& mesh, size_t count) {
    return NormalsAt(count) + (mesh.normals ? count * sizeof(Normal) : 0);
}
size_t UVsAt(const GlMesh& mesh, size_t count) {
    return ColorsAt(mesh, count) + (mesh.colors ? count * sizeof(glm::u8vec4) : 0);
}
size_t BufferSize(const GlMesh& mesh, size_t count) {
    return UVsAt(mesh, count) + (mesh.uvs ? count * sizeof(glm::vec2) : 0);
}

void* At(size_t offset) {
    return reinterpret_cast<void*>(offset);
}

// The vertex an attribute a mesh lacks is read from: its normal up, its colour white, its uv zero.
struct Defaults {
    Normal normal;
    glm::u8vec4 color;
    glm::vec2 uv;
};

void DescribeLayout(const GlMesh& mesh, size_t count, GLuint defaults) {
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(glm::vec3), At(0));
    const auto attribute = [&](GLuint index, bool present, GLint size, GLenum type, GLboolean normalized,
                               GLsizei stride, size_t plane, size_t fallback) {
        glEnableVertexAttribArray(index);
        if (!present) glBindBuffer(GL_ARRAY_BUFFER, defaults);
        glVertexAttribPointer(index, size, type, normalized, present ? stride : 0,
                              At(present ? plane : fallback));
        glVertexAttribDivisor(index, present ? 0 : 1);
        glBindBuffer(GL_ARRAY_BUFFER, mesh.vertexBuffer);
    };
    attribute(1, mesh.normals, 4, GL_INT_2_10_10_10_REV, GL_TRUE, sizeof(Normal), NormalsAt(count),
              offsetof(Defaults, normal));
    attribute(2, mesh.colors, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(glm::u8vec4), ColorsAt(mesh, count),
              offsetof(Defaults, color));
    attribute(3, mesh.uvs, 2, GL_FLOAT, GL_FALSE, sizeof(glm::vec2), UVsAt(mesh, count),
              offsetof(Defaults, uv));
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
    if (defaults_) glDeleteBuffers(1, &defaults_);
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
        if (!target.normals) continue;
        const std::vector<Normal> normals = PackNormals(std::span(mesh.Normals()).subspan(run.first, count));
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
    // Normals that did not match the vertices were never uploaded: they are drawn facing up.
    if (target.normals)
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
    // Attributes whose length does not match the vertices are drawn with their defaults (Mesh.h).
    target.normals = count > 0 && mesh.Normals().size() == count;
    target.colors = count > 0 && mesh.Colors().size() == count;
    target.uvs = count > 0 && mesh.UVs().size() == count;

    std::vector<uint32_t> indices;
    target.firstIndex.clear();
    target.indexCount.clear();
    for (int subMesh = 0; subMesh < mesh.SubMeshCount(); ++subMesh) {
        const auto& part = mesh.Indices(subMesh);
        target.firstIndex.push_back(static_cast<GLsizei>(indices.size()));
        target.indexCount.push_back(static_cast<GLsizei>(part.size()));
        indices.insert(indices.end(), part.begin(), part.end());
    }

    const GLuint defaults = DefaultsBuffer();
    glBindVertexArray(target.vao);
    glBindBuffer(GL_ARRAY_BUFFER, target.vertexBuffer);
    Reserve(GL_ARRAY_BUFFER, target.vertexCapacity, BufferSize(target, count), usage);
    Write(GL_ARRAY_BUFFER, 0, mesh.Vertices().data(), count * sizeof(glm::vec3));
    if (target.normals) {
        const std::vector<Normal> normals = PackNormals(mesh.Normals());
        Write(GL_ARRAY_BUFFER, NormalsAt(count), normals.data(), count * sizeof(Normal));
    }
    if (target.colors) {
        const std::vector<glm::u8vec4> colors = PackColors(mesh.Colors());
        Write(GL_ARRAY_BUFFER, ColorsAt(target, count), colors.data(), count * sizeof(glm::u8vec4));
    }
    if (target.uvs)
        Write(GL_ARRAY_BUFFER, UVsAt(target, count), mesh.UVs().data(), count * sizeof(glm::vec2));
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, target.indexBuffer);
    // Most meshes (a scenery tile, a piece) have far fewer vertices than 16 bits can number, and
    // their triangles take half the room so; a large board keeps 32 bits. An index past the
    // vertices is only in a sub-mesh that is never drawn (Mesh::IsValid).
    target.indexType = count <= 65536 ? GL_UNSIGNED_SHORT : GL_UNSIGNED_INT;
    if (target.indexType == GL_UNSIGNED_SHORT) {
        const std::vector<uint16_t> narrow(indices.begin(), indices.end());
        Reserve(GL_ELEMENT_ARRAY_BUFFER, target.indexCapacity, narrow.size() * sizeof(uint16_t), usage);
        Write(GL_ELEMENT_ARRAY_BUFFER, 0, narrow.data(), narrow.size() * sizeof(uint16_t));
    } else {
        Reserve(GL_ELEMENT_ARRAY_BUFFER, target.indexCapacity, indices.size() * sizeof(uint32_t), usage);
        Write(GL_ELEMENT_ARRAY_BUFFER, 0, indices.data(), indices.size() * sizeof(uint32_t));
    }
    DescribeLayout(target, count, defaults);
    glBindVertexArray(0);
    target.version = mesh.Version();
    target.vertexCount = count;
    if (takesVertices_) mesh.DropVerticesAfterUpload();
    target.onlyCopy = mesh.VerticesOnlyOnGpu();
}

GLuint GlMeshCache::DefaultsBuffer() {
    if (defaults_) return defaults_;
    const Defaults vertex{PackNormal(glm::vec3(0.0f, 1.0f, 0.0f)), glm::u8vec4(255), glm::vec2(0.0f)};
    glGenBuffers(1, &defaults_);
    glBindBuffer(GL_ARRAY_BUFFER, defaults_);
    glBufferData(GL_ARRAY_BUFFER, sizeof(vertex), &vertex, GL_STATIC_DRAW);
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    return defaults_;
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
