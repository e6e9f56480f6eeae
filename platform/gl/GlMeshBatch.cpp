// Mesh grouping, sorting and instanced draws.
#include "platform/gl/GlMeshBatch.h"

#include <algorithm>
#include <cstddef>

#include <glm/gtc/type_ptr.hpp>

#include "platform/Material.h"
#include "platform/MeshRenderer.h"
#include "platform/Texture.h"

namespace engine {

GlMeshBatch::GlMeshBatch() {
    instances_.reserve(512);
    sorted_.reserve(512);
    items_.reserve(512);
    groups_.reserve(128);
    glGenBuffers(1, &buffer_);
}

GlMeshBatch::~GlMeshBatch() {
    glDeleteBuffers(1, &buffer_);
}

void GlMeshBatch::Begin(glm::vec3 eye, glm::vec3 forward) {
    eye_ = eye;
    forward_ = forward;
    instances_.clear();
    items_.clear();
    groups_.clear();
}

void GlMeshBatch::Add(const MeshRenderer& renderer, const glm::mat4& world, GlMeshCache& meshes,
                      GlTextureCache& textures) {
    const Material* m = renderer.material;
    if (!renderer.mesh || !m) return;
    const GlMeshCache::Entry* mesh = meshes.Get(*renderer.mesh);
    if (!mesh || mesh->indexCount == 0) return;
    using L = GlShaders::MeshLook;
    L look = GlShaders::LookOf(m->shader());
    const Texture* picture = look == L::Color ? nullptr : m->GetTexture("_MainTex");
    const GLuint texture = look == L::Color ? 0 : textures.Get(picture);
    if (look != L::Color && m->color.w >= 1.f && textures.Opaque(picture)) {
        look = GlShaders::OpaqueOf(look);
    }
    const bool face = look == L::Boxlet || look == L::BoxletOpaque;
    const float value = face ? m->GetFloat("_Value") : 0.f;
    const glm::vec3 at(world[3]);
    items_.push_back(
        {look, texture, mesh, glm::dot(at - eye_, forward_), static_cast<int>(instances_.size())});
    instances_.push_back({world, m->color, glm::vec4(value, 0.f, 0.f, 0.f)});
}

void GlMeshBatch::Prepare() {
    using L = GlShaders::MeshLook;
    const auto blended = [](L look) { return look == L::Boxlet || look == L::Texture; };
    // Looks in drawing order; within one, opaque items group by picture and mesh and run
    // near to far, blended textures run far to near first of all.
    std::sort(items_.begin(), items_.end(), [](const Item& a, const Item& b) {
        if (a.look != b.look) return a.look < b.look;
        if (a.look == L::Texture && a.depth != b.depth) return a.depth > b.depth;
        if (a.texture != b.texture) return a.texture < b.texture;
        if (a.mesh != b.mesh) return a.mesh < b.mesh;
        if (a.depth != b.depth) return a.depth < b.depth;
        return a.instance < b.instance;
    });
    sorted_.clear();
    groups_.clear();
    for (const Item& it : items_) {
        Group* g = groups_.empty() ? nullptr : &groups_.back();
        if (g && g->look == it.look && g->texture == it.texture && g->mesh == it.mesh) {
            ++g->count;
            g->farthest = std::max(g->farthest, it.depth);
        } else {
            groups_.push_back(
                {it.look, it.texture, it.mesh, static_cast<int>(sorted_.size()), 1, it.depth});
        }
        sorted_.push_back(instances_[static_cast<std::size_t>(it.instance)]);
    }
    // Groups whose farthest instance is nearer go first: the tiles before a background.
    std::stable_sort(groups_.begin(), groups_.end(), [&](const Group& a, const Group& b) {
        if (a.look != b.look) return a.look < b.look;
        return !blended(a.look) && a.farthest < b.farthest;
    });
    if (sorted_.empty()) return;
    glBindBuffer(GL_ARRAY_BUFFER, buffer_);
    const std::size_t bytes = sorted_.size() * sizeof(Instance);
    if (bytes > capacity_) capacity_ = bytes * 2;
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(capacity_), nullptr, GL_STREAM_DRAW);
    glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), sorted_.data());
}

int GlMeshBatch::Draw(GlShaders::MeshLook look, const GlShaders::MeshProgram& program,
                      const glm::mat4& viewProjection, glm::vec3 toEye) {
    if (!program.id) return 0;
    int calls = 0;
    GLuint bound = 0;
    bool used = false;
    using A = GlShaders::MeshAttrib;
    const auto stride = static_cast<GLsizei>(sizeof(Instance));
    for (const Group& g : groups_) {
        if (g.look != look) continue;
        if (!used) {
            glUseProgram(program.id);
            glUniformMatrix4fv(program.viewProj, 1, GL_FALSE, glm::value_ptr(viewProjection));
            if (program.toEye >= 0) glUniform3fv(program.toEye, 1, glm::value_ptr(toEye));
            glBindBuffer(GL_ARRAY_BUFFER, buffer_);
            used = true;
        }
        if (g.texture && g.texture != bound) {
            glBindTexture(GL_TEXTURE_2D, g.texture);
            bound = g.texture;
        }
        glBindVertexArray(g.mesh->vao);
        // No base-instance draws in ES 3.0: the instance attributes point at the group.
        const std::size_t base = static_cast<std::size_t>(g.first) * sizeof(Instance);
        for (GLuint c = 0; c < 4; ++c) {
            glVertexAttribPointer(A::kModel + c, 4, GL_FLOAT, GL_FALSE, stride,
                                  reinterpret_cast<const void*>(base + offsetof(Instance, model) +
                                                                c * sizeof(glm::vec4)));
        }
        glVertexAttribPointer(A::kColor, 4, GL_FLOAT, GL_FALSE, stride,
                              reinterpret_cast<const void*>(base + offsetof(Instance, color)));
        glVertexAttribPointer(A::kParams, 4, GL_FLOAT, GL_FALSE, stride,
                              reinterpret_cast<const void*>(base + offsetof(Instance, params)));
        glDrawElementsInstanced(GL_TRIANGLES, g.mesh->indexCount, GL_UNSIGNED_SHORT, nullptr,
                                g.count);
        ++calls;
    }
    glBindVertexArray(0);
    return calls;
}

}  // namespace engine
