#include "engine/render/gl/GlMeshCache.h"

#include <algorithm>
#include <cmath>

namespace rivulet::engine::gl {
namespace {

// Packed: 28 bytes a vertex instead of 48. A normal needs no more than ten bits an axis (it is
// normalised again in the shader) and a colour is 8-bit sRGB, as a texture's is; a board of a
// thousand pieces holds a third of a million vertices. One buffer holds every vertex's place
// (position and normal) and then every vertex's look (colour and uv): a turning piece rewrites
// places alone, and a mesh whose looks live only on the GPU uploads its places again alone.
struct Place {
    glm::vec3 position;
    uint32_t normal; // GL_INT_2_10_10_10_REV
};
struct Look {
    glm::u8vec4 color;
    glm::vec2 uv;
};
static_assert(sizeof(Place) + sizeof(Look) == 28);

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

// Places of vertices [first, first + count) of `mesh`; normals whose length does not match
// are drawn facing up (see Mesh.h).
std::vector<Place> Places(const Mesh& mesh, size_t first, size_t count) {
    const bool normals = mesh.Normals().size() == mesh.Vertices().size();
    const uint32_t up = PackNormal(glm::vec3(0.0f, 1.0f, 0.0f));
    std::vector<Place> places(count);
    for (size_t i = 0; i < count; ++i) {
        const size_t at = first + i;
        places[i] = {mesh.Vertices()[at], normals ? PackNormal(mesh.Normals()[at]) : up};
    }
    return places;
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

void DescribeLayout(size_t vertexCount) {
    const auto placeStride = static_cast<GLsizei>(sizeof(Place));
    const auto lookStride = static_cast<GLsizei>(sizeof(Look));
    const size_t looks = vertexCount * sizeof(Place);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, placeStride, At(offsetof(Place, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 4, GL_INT_2_10_10_10_REV, GL_TRUE, placeStride, At(offsetof(Place, normal)));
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
        const std::vector<Place> places = Places(mesh, run.first, count);
        Write(GL_ARRAY_BUFFER, run.first * sizeof(Place), places.data(), count * sizeof(Place));
    }
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    target.version = mesh.Version();
}

void GlMeshCache::Upload(const Mesh& mesh, GlMesh& target) {
    const size_t count = mesh.Vertices().size();
    // Looks the GPU alone holds stay where they are; the places change around them.
    const bool keepLooks = target.vao && mesh.LooksOnlyOnGpu() && target.vertexCount == count;
    if (!target.vao) {
        glGenVertexArrays(1, &target.vao);
        glGenBuffers(1, &target.vertexBuffer);
        glGenBuffers(1, &target.indexBuffer);
    }
    const GLenum usage = mesh.IsDynamic() ? GL_DYNAMIC_DRAW : GL_STATIC_DRAW;
    const std::vector<Place> places = Places(mesh, 0, count);

    // Triangles the GPU alone holds stay too: the counts drawn are those uploaded with them.
    const bool keepTriangles = keepLooks && mesh.TrianglesOnlyOnGpu();
    std::vector<uint32_t> indices;
    if (!keepTriangles) {
        target.firstIndex.clear();
        target.indexCount.clear();
        for (int subMesh = 0; subMesh < mesh.SubMeshCount(); ++subMesh) {
            const auto& part = mesh.Indices(subMesh);
            target.firstIndex.push_back(static_cast<GLsizei>(indices.size()));
            target.indexCount.push_back(static_cast<GLsizei>(part.size()));
            indices.insert(indices.end(), part.begin(), part.end());
        }
    }

    glBindVertexArray(target.vao);
    glBindBuffer(GL_ARRAY_BUFFER, target.vertexBuffer);
    if (!keepLooks)
        Reserve(GL_ARRAY_BUFFER, target.vertexCapacity, count * (sizeof(Place) + sizeof(Look)), usage);
    Write(GL_ARRAY_BUFFER, 0, places.data(), count * sizeof(Place));
    if (!keepLooks) {
        const std::vector<Look> looks = Looks(mesh);
        Write(GL_ARRAY_BUFFER, count * sizeof(Place), looks.data(), count * sizeof(Look));
    }
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, target.indexBuffer);
    if (!keepTriangles) {
        Reserve(GL_ELEMENT_ARRAY_BUFFER, target.indexCapacity, indices.size() * sizeof(uint32_t), usage);
        Write(GL_ELEMENT_ARRAY_BUFFER, 0, indices.data(), indices.size() * sizeof(uint32_t));
    }
    DescribeLayout(count);
    glBindVertexArray(0);
    target.version = mesh.Version();
    target.vertexCount = count;
    if (takesVertices_) {
        mesh.DropVerticesAfterUpload();
        mesh.DropLooksAfterUpload();
    }
    target.onlyCopy = (mesh.OnlyOnGpu() && mesh.Vertices().empty() && count > 0) || mesh.LooksOnlyOnGpu();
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
