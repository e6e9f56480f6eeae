// Meshes on the GPU: each engine mesh is uploaded once into a vertex array (positions and
// texture coordinates interleaved, 16-bit indices) and again only when its version changes.
// Mesh::gpuHandle names its slot; the slot remembers its mesh, so a handle left by another
// renderer (or a copied mesh) is never trusted.
#pragma once

#include <GLES3/gl3.h>

#include <cstdint>
#include <deque>

namespace engine {

struct Mesh;

class GlMeshCache {
  public:
    struct Entry {
        const Mesh* mesh = nullptr;
        uint32_t version = 0;
        GLuint vao = 0;
        GLuint vertices = 0;
        GLuint indices = 0;
        GLsizei indexCount = 0;
    };

    GlMeshCache() = default;
    ~GlMeshCache();
    GlMeshCache(const GlMeshCache&) = delete;
    GlMeshCache& operator=(const GlMeshCache&) = delete;

    // The uploaded mesh, valid as long as the cache; null for a mesh without triangles.
    // The vertex array also enables
    // the per-instance attributes, which the caller points at its instance buffer.
    const Entry* Get(const Mesh& mesh);
    std::size_t size() const { return entries_.size(); }

  private:
    static void Upload(const Mesh& mesh, Entry& e);

    std::deque<Entry> entries_;  // a deque: entries stay put while others are added
};

}  // namespace engine
