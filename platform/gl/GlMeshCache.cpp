// Mesh upload and re-upload by version.
#include "platform/gl/GlMeshCache.h"

#include <vector>

#include "engine/render/Mesh.h"
#include "platform/gl/GlShaders.h"

namespace engine {

// Keeps one GPU copy per Mesh object: a vertex array with its vertex and index buffers. Get finds
// the entry through a number stored in the mesh itself and uploads again when the mesh's version
// differs from the uploaded one, so an edit shows only after the version changes. The attribute
// layout is recorded once, at creation, while the pointers of the per-instance attributes are left
// to GlMeshBatch::Draw. Entries stay until the cache is destroyed, which must happen with the GL
// context still current.
GlMeshCache::~GlMeshCache() {
    for (const Entry& e : entries_) {
        if (e.vao) glDeleteVertexArrays(1, &e.vao);
        if (e.vertices) glDeleteBuffers(1, &e.vertices);
        if (e.indices) glDeleteBuffers(1, &e.indices);
    }
}

const GlMeshCache::Entry* GlMeshCache::Get(const Mesh& mesh) {
    if (mesh.triangles.empty() || mesh.vertices.empty()) return nullptr;
    const unsigned h = mesh.gpuHandle;
    // Handles start at 1 and 0 means none, so handle 3 is entries_[2]. The address check rejects a
    // number that belongs to another mesh or another cache; that mesh then gets a new entry.
    if (h > 0 && h <= entries_.size() && entries_[h - 1].mesh == &mesh) {
        Entry& e = entries_[h - 1];
        if (e.version != mesh.version) Upload(mesh, e);
        return &e;
    }
    entries_.emplace_back();
    Entry& e = entries_.back();
    e.mesh = &mesh;
    glGenVertexArrays(1, &e.vao);
    glGenBuffers(1, &e.vertices);
    glGenBuffers(1, &e.indices);
    glBindVertexArray(e.vao);
    glBindBuffer(GL_ARRAY_BUFFER, e.vertices);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, e.indices);
    using A = GlShaders::MeshAttrib;
    // A vertex is x, y, z, u, v: 20 bytes, with the texture coordinates at byte 12.
    const GLsizei stride = 5 * sizeof(float);
    glEnableVertexAttribArray(A::kPosition);
    glVertexAttribPointer(A::kPosition, 3, GL_FLOAT, GL_FALSE, stride, nullptr);
    glEnableVertexAttribArray(A::kUv);
    glVertexAttribPointer(A::kUv, 2, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const void*>(3 * sizeof(float)));
    // Model matrix (four columns), colour and parameters come one per instance.
    for (GLuint i = A::kModel; i <= A::kParams; ++i) {
        glEnableVertexAttribArray(i);
        glVertexAttribDivisor(i, 1);
    }
    Upload(mesh, e);
    glBindVertexArray(0);
    // After the append, the entry count is the 1-based number of the new entry.
    mesh.gpuHandle = static_cast<unsigned>(entries_.size());
    return &e;
}

// Rebuilds both buffers in full, as the vertex and index counts may have changed since the last
// upload.
void GlMeshCache::Upload(const Mesh& mesh, Entry& e) {
    std::vector<float> interleaved;
    interleaved.reserve(mesh.vertices.size() * 5);
    for (std::size_t i = 0; i < mesh.vertices.size(); ++i) {
        const glm::vec3& p = mesh.vertices[i];
        // Vertices beyond the end of a short uv list get (0, 0), so the stride stays constant.
        const glm::vec2 uv = i < mesh.uv.size() ? mesh.uv[i] : glm::vec2(0.f);
        interleaved.insert(interleaved.end(), {p.x, p.y, p.z, uv.x, uv.y});
    }
    // Indices past the vertices would read outside the buffer; such triangles are dropped.
    std::vector<uint16_t> indices;
    indices.reserve(mesh.triangles.size());
    // The bound drops an incomplete last triangle: 7 indices give two triangles and the seventh is
    // ignored.
    for (std::size_t i = 0; i + 2 < mesh.triangles.size(); i += 3) {
        const uint16_t a = mesh.triangles[i], b = mesh.triangles[i + 1], c = mesh.triangles[i + 2];
        if (a < mesh.vertices.size() && b < mesh.vertices.size() && c < mesh.vertices.size()) {
            indices.insert(indices.end(), {a, b, c});
        }
    }
    // The element buffer binding belongs to the vertex array, so bind it first.
    glBindVertexArray(e.vao);
    glBindBuffer(GL_ARRAY_BUFFER, e.vertices);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(interleaved.size() * sizeof(float)),
                 interleaved.data(), GL_STATIC_DRAW);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, e.indices);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER,
                 static_cast<GLsizeiptr>(indices.size() * sizeof(uint16_t)), indices.data(),
                 GL_STATIC_DRAW);
    // Counts only the indices kept, so it can be zero, and GlMeshBatch::Add then skips the mesh.
    // Recording the version lets the next Get return without an upload.
    e.indexCount = static_cast<GLsizei>(indices.size());
    e.version = mesh.version;
}

}  // namespace engine
