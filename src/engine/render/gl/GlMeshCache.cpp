#include "engine/render/gl/GlMeshCache.h"

#include <algorithm>
#include <cmath>

namespace rivulet::engine::gl {
namespace {

// Interleaved and packed: 28 bytes a vertex instead of 48. A normal needs no more than ten
// bits an axis (it is normalised again in the shader) and a colour is 8-bit sRGB, as a
// texture's is; a board of a thousand pieces holds a third of a million vertices.
struct Vertex {
    glm::vec3 position;
    uint32_t normal; // GL_INT_2_10_10_10_REV
    glm::u8vec4 color;
    glm::vec2 uv;
};
static_assert(sizeof(Vertex) == 28);

uint32_t PackNormal(glm::vec3 normal) {
    const auto axis = [](float value) {
        const auto scaled = static_cast<int32_t>(std::lround(std::clamp(value, -1.0f, 1.0f) * 511.0f));
        return static_cast<uint32_t>(scaled) & 0x3FFu;
    };
    return axis(normal.x) | axis(normal.y) << 10 | axis(normal.z) << 20;
}

glm::u8vec4 PackColor(glm::vec4 color) {
    return glm::u8vec4(glm::round(glm::clamp(color, 0.0f, 1.0f) * 255.0f));
}

// Vertices [first, first + count) of `mesh`. Attributes whose length does not match are
// replaced by defaults (see Mesh.h).
std::vector<Vertex> Interleave(const Mesh& mesh, size_t first, size_t count) {
    const size_t total = mesh.Vertices().size();
    const bool normals = mesh.Normals().size() == total;
    const bool colors = mesh.Colors().size() == total;
    const bool uvs = mesh.UVs().size() == total;
    const uint32_t up = PackNormal(glm::vec3(0.0f, 1.0f, 0.0f));
    const glm::u8vec4 white(255);
    std::vector<Vertex> vertices(count);
    for (size_t i = 0; i < count; ++i) {
        const size_t at = first + i;
        vertices[i].position = mesh.Vertices()[at];
        vertices[i].normal = normals ? PackNormal(mesh.Normals()[at]) : up;
        vertices[i].color = colors ? PackColor(mesh.Colors()[at]) : white;
        vertices[i].uv = uvs ? mesh.UVs()[at] : glm::vec2(0.0f);
    }
    return vertices;
}

void DescribeLayout() {
    const auto stride = static_cast<GLsizei>(sizeof(Vertex));
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(offsetof(Vertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 4, GL_INT_2_10_10_10_REV, GL_TRUE, stride,
                          reinterpret_cast<void*>(offsetof(Vertex, normal)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride,
                          reinterpret_cast<void*>(offsetof(Vertex, color)));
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
    if (entry.version != mesh.Version()) {
        const auto runs = entry.vao ? mesh.RunsSince(entry.version) : std::nullopt;
        if (runs)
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
    for (const VertexRun& run : runs) {
        const size_t count =
            std::min(run.count, mesh.Vertices().size() - std::min(run.first, mesh.Vertices().size()));
        if (count == 0) continue;
        const std::vector<Vertex> vertices = Interleave(mesh, run.first, count);
        glBufferSubData(GL_ARRAY_BUFFER, static_cast<GLintptr>(run.first * sizeof(Vertex)),
                        static_cast<GLsizeiptr>(count * sizeof(Vertex)), vertices.data());
    }
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    target.version = mesh.Version();
}

void GlMeshCache::Upload(const Mesh& mesh, GlMesh& target) {
    if (!target.vao) {
        glGenVertexArrays(1, &target.vao);
        glGenBuffers(1, &target.vertexBuffer);
        glGenBuffers(1, &target.indexBuffer);
    }
    const GLenum usage = mesh.IsDynamic() ? GL_DYNAMIC_DRAW : GL_STATIC_DRAW;
    const std::vector<Vertex> vertices = Interleave(mesh, 0, mesh.Vertices().size());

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
    if (takesVertices_) mesh.DropVerticesAfterUpload();
    target.onlyCopy = mesh.OnlyOnGpu() && mesh.Vertices().empty() && !vertices.empty();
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
