#include "engine/render/gl/GlMeshCache.h"

namespace rivulet::engine::gl {
namespace {

// Interleaved: position, normal, colour, uv.
struct Vertex {
    glm::vec3 position;
    glm::vec3 normal;
    glm::vec4 color;
    glm::vec2 uv;
};

std::vector<Vertex> Interleave(const Mesh& mesh) {
    const size_t count = mesh.Vertices().size();
    // Attributes whose length does not match are replaced by defaults (see Mesh.h).
    const bool normals = mesh.Normals().size() == count;
    const bool colors = mesh.Colors().size() == count;
    const bool uvs = mesh.UVs().size() == count;
    std::vector<Vertex> vertices(count);
    for (size_t i = 0; i < count; ++i) {
        vertices[i].position = mesh.Vertices()[i];
        vertices[i].normal = normals ? mesh.Normals()[i] : glm::vec3(0.0f, 1.0f, 0.0f);
        vertices[i].color = colors ? mesh.Colors()[i] : glm::vec4(1.0f);
        vertices[i].uv = uvs ? mesh.UVs()[i] : glm::vec2(0.0f);
    }
    return vertices;
}

void DescribeLayout() {
    const auto stride = static_cast<GLsizei>(sizeof(Vertex));
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(offsetof(Vertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(offsetof(Vertex, normal)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(Vertex, color)));
    glEnableVertexAttribArray(3);
    glVertexAttribPointer(3, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(Vertex, uv)));
}

// Writes `bytes` into the bound buffer, growing it when needed.
void Fill(GLenum target, size_t& capacity, const void* data, size_t bytes, GLenum usage) {
    if (bytes > capacity || usage == GL_STATIC_DRAW) {
        glBufferData(target, static_cast<GLsizeiptr>(bytes), data, usage);
        capacity = bytes;
    } else if (bytes > 0) {
        glBufferSubData(target, 0, static_cast<GLsizeiptr>(bytes), data);
    }
}

} // namespace

GlMeshCache::~GlMeshCache() {
    for (auto& [id, mesh] : meshes_)
        Release(mesh);
}

const GlMesh& GlMeshCache::Get(const Mesh& mesh, uint64_t frame) {
    GlMesh& entry = meshes_[mesh.Id()];
    if (entry.version != mesh.Version()) Upload(mesh, entry);
    entry.lastUsedFrame = frame;
    return entry;
}

void GlMeshCache::Upload(const Mesh& mesh, GlMesh& target) {
    if (!target.vao) {
        glGenVertexArrays(1, &target.vao);
        glGenBuffers(1, &target.vertexBuffer);
        glGenBuffers(1, &target.indexBuffer);
    }
    const GLenum usage = mesh.IsDynamic() ? GL_DYNAMIC_DRAW : GL_STATIC_DRAW;
    const std::vector<Vertex> vertices = Interleave(mesh);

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
    Fill(GL_ARRAY_BUFFER, target.vertexCapacity, vertices.data(), vertices.size() * sizeof(Vertex), usage);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, target.indexBuffer);
    Fill(GL_ELEMENT_ARRAY_BUFFER, target.indexCapacity, indices.data(), indices.size() * sizeof(uint32_t),
         usage);
    DescribeLayout();
    glBindVertexArray(0);
    target.version = mesh.Version();
}

void GlMeshCache::Evict(uint64_t frame, uint64_t unusedFrames) {
    for (auto it = meshes_.begin(); it != meshes_.end();) {
        if (frame - it->second.lastUsedFrame > unusedFrames) {
            Release(it->second);
            it = meshes_.erase(it);
        } else {
            ++it;
        }
    }
}

void GlMeshCache::Release(GlMesh& target) {
    if (!target.vao) return;
    glDeleteVertexArrays(1, &target.vao);
    glDeleteBuffers(1, &target.vertexBuffer);
    glDeleteBuffers(1, &target.indexBuffer);
    target = GlMesh{};
}

} // namespace rivulet::engine::gl
