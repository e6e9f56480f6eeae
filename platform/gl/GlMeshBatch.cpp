// Mesh grouping, sorting and instanced draws.
#include "platform/gl/GlMeshBatch.h"

#include <algorithm>
#include <cstddef>
#include <limits>

#include <glm/gtc/type_ptr.hpp>

#include "engine/assets/Texture.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"

namespace engine {

namespace {

// Raised by less than this (world units) a caster counts as resting on its plane.
constexpr float kRestingDrop = 0.01f;

}  // namespace

// Only the shadow quad gets a vertex array here. Mesh instances need just a buffer, because each
// mesh's vertex array belongs to GlMeshCache and Draw points it at that buffer.
GlMeshBatch::GlMeshBatch() {
    instances_.reserve(512);
    sorted_.reserve(512);
    items_.reserve(512);
    groups_.reserve(128);
    casters_.reserve(128);
    glGenBuffers(1, &buffer_);

    using A = GlShaders::ShadowAttrib;
    // The corners run around the square, as the triangle fan in DrawShadows needs; a strip would
    // need a different order.
    const float corners[8] = {-1.f, -1.f, 1.f, -1.f, 1.f, 1.f, -1.f, 1.f};
    glGenVertexArrays(1, &shadowVao_);
    glGenBuffers(1, &shadowCorners_);
    glGenBuffers(1, &shadowBuffer_);
    glBindVertexArray(shadowVao_);
    glBindBuffer(GL_ARRAY_BUFFER, shadowCorners_);
    glBufferData(GL_ARRAY_BUFFER, sizeof(corners), corners, GL_STATIC_DRAW);
    glEnableVertexAttribArray(A::kCorner);
    glVertexAttribPointer(A::kCorner, 2, GL_FLOAT, GL_FALSE, 0, nullptr);
    glEnableVertexAttribArray(A::kCaster);
    glVertexAttribDivisor(A::kCaster, 1);
    glEnableVertexAttribArray(A::kPlane);
    glVertexAttribDivisor(A::kPlane, 1);
    glBindVertexArray(0);
}

GlMeshBatch::~GlMeshBatch() {
    glDeleteBuffers(1, &buffer_);
    glDeleteVertexArrays(1, &shadowVao_);
    glDeleteBuffers(1, &shadowCorners_);
    glDeleteBuffers(1, &shadowBuffer_);
}

// Starts a frame by dropping the lists while keeping their memory. restTop_ begins at the lowest
// float so that the first caster in Add replaces it.
void GlMeshBatch::Begin(glm::vec3 eye, glm::vec3 forward) {
    eye_ = eye;
    forward_ = forward;
    instances_.clear();
    items_.clear();
    groups_.clear();
    casters_.clear();
    restTop_ = -std::numeric_limits<float>::max();
}

void GlMeshBatch::Add(const MeshRenderer& renderer, const glm::mat4& world, GlMeshCache& meshes,
                      GlTextureCache& textures) {
    const Material* m = renderer.material;
    if (!renderer.mesh || !m) return;
    const GlMeshCache::Entry* mesh = meshes.Get(*renderer.mesh);
    // Get gives null for a mesh without vertices or triangles, and the index count is zero when
    // every triangle was dropped at upload.
    if (!mesh || mesh->indexCount == 0) return;
    if (renderer.castsShadow) {
        // The world bounds of the mesh's unit box; its footprint is taken as a square.
        const glm::vec3 half =
            0.5f * (glm::abs(glm::vec3(world[0])) + glm::abs(glm::vec3(world[1])) +
                    glm::abs(glm::vec3(world[2])));
        const glm::vec3 centre(world[3]);
        // Example: an unrotated box scaled (2, 0.5, 4) has half extents (1, 0.25, 2), so its
        // square footprint has a half side of 1.5; centred at height 1, its bottom is at 0.75.
        casters_.push_back(
            {glm::vec4(centre.x, centre.z, 0.5f * (half.x + half.z), centre.y - half.y),
             renderer.shadowPlane});
        // Uses the full height above the plane, so a raised caster counts with the top it would
        // have if it were resting.
        restTop_ = std::max(restTop_, renderer.shadowPlane + 2.f * half.y);
    }
    using L = GlShaders::MeshLook;
    L look = GlShaders::LookOf(m->shader());
    const Texture* picture = look == L::Color ? nullptr : m->GetTexture("_MainTex");
    const GLuint texture = look == L::Color ? 0 : textures.Get(picture);
    // The opaque variant needs both a colour alpha of at least 1 and a picture reported as opaque;
    // otherwise the look stays as the shader gave it.
    if (look != L::Color && m->color.w >= 1.f && textures.Opaque(picture)) {
        look = GlShaders::OpaqueOf(look);
    }
    const bool face = look == L::Boxlet || look == L::BoxletOpaque;
    const float value = face ? m->GetFloat("_Value") : 0.f;
    const glm::vec3 at(world[3]);
    // The depth is the distance along the view direction, not the straight distance to the eye.
    // The index is taken before the push below, so the item and its instance must be added
    // together.
    items_.push_back(
        {look, texture, mesh, glm::dot(at - eye_, forward_), static_cast<int>(instances_.size())});
    instances_.push_back({world, m->color, glm::vec4(value, 0.f, 0.f, 0.f)});
}

// Turns the gathered lists into what the draw calls read: it picks the raised casters, uploads all
// casters, sorts the items, merges them into groups and uploads the instances in that order. Draw
// and DrawShadows rely on these buffers.
void GlMeshBatch::Prepare() {
    // The highest raised casters shade the lit looks; the others only get their ground shadow.
    raisedCount_ = 0;
    for (const Caster& c : casters_) {
        const float drop = c.caster.w - c.plane;
        if (drop < kRestingDrop) continue;
        // Inserts into a fixed array kept in descending order. When it is full, a caster no higher
        // than the last entry is skipped, and a higher one pushes that entry out. The same plane
        // is subtracted on both sides, so the order is by the world height of the bottoms: with
        // 0.5 and 0.2 stored, 0.3 moves 0.2 back and takes its place.
        int at = raisedCount_;
        if (at == GlShaders::kMaxCasters) {
            if (drop <= raised_[at - 1].w - c.plane) continue;
            --at;
        } else {
            ++raisedCount_;
        }
        for (; at > 0 && raised_[at - 1].w - c.plane < drop; --at) raised_[at] = raised_[at - 1];
        raised_[at] = c.caster;
    }
    // With nothing resting there is no height to be lit above.
    if (casters_.empty()) restTop_ = std::numeric_limits<float>::max();
    if (!casters_.empty()) {
        glBindBuffer(GL_ARRAY_BUFFER, shadowBuffer_);
        const std::size_t bytes = casters_.size() * sizeof(Caster);
        if (bytes > shadowCapacity_) shadowCapacity_ = bytes * 2;
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(shadowCapacity_), nullptr,
                     GL_STREAM_DRAW);
        glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), casters_.data());
    }

    using L = GlShaders::MeshLook;
    const auto blended = [](L look) { return look == L::Boxlet || look == L::Texture; };
    // Looks in drawing order; within one, opaque items group by picture and mesh and run
    // near to far, blended textures run far to near first of all.
    std::sort(items_.begin(), items_.end(), [](const Item& a, const Item& b) {
        if (a.look != b.look) return a.look < b.look;
        // For blended textures depth outranks picture and mesh, since each must blend over what
        // lies behind it.
        if (a.look == L::Texture && a.depth != b.depth) return a.depth > b.depth;
        if (a.texture != b.texture) return a.texture < b.texture;
        if (a.mesh != b.mesh) return a.mesh < b.mesh;
        if (a.depth != b.depth) return a.depth < b.depth;
        // std::sort does not keep the order of equal items; the instance index makes the result
        // the same for the same input.
        return a.instance < b.instance;
    });
    sorted_.clear();
    groups_.clear();
    for (const Item& it : items_) {
        // Comparing with the last group is enough, because the sort puts items that may share a
        // call side by side. Blended textures at falling depths with pictures A, B, A become three
        // groups, which preserves their order.
        Group* g = groups_.empty() ? nullptr : &groups_.back();
        if (g && g->look == it.look && g->texture == it.texture && g->mesh == it.mesh) {
            ++g->count;
            g->farthest = std::max(g->farthest, it.depth);
        } else {
            groups_.push_back(
                {it.look, it.texture, it.mesh, static_cast<int>(sorted_.size()), 1, it.depth});
        }
        // Copying in item order makes each group one contiguous run of `count` instances starting
        // at `first`.
        sorted_.push_back(instances_[static_cast<std::size_t>(it.instance)]);
    }
    // Groups whose farthest instance is nearer go first: the tiles before a background.
    std::stable_sort(groups_.begin(), groups_.end(), [&](const Group& a, const Group& b) {
        if (a.look != b.look) return a.look < b.look;
        // Blended groups compare as equal within a look, and the stable sort then keeps the order
        // made above. Only the groups move, so their `first` offsets stay valid. Opaque tiles with
        // a farthest depth of 12 go before a background at 40.
        return !blended(a.look) && a.farthest < b.farthest;
    });
    if (sorted_.empty()) return;
    glBindBuffer(GL_ARRAY_BUFFER, buffer_);
    const std::size_t bytes = sorted_.size() * sizeof(Instance);
    // An Instance is 96 bytes, so 600 of them need 57,600 and the buffer grows to 115,200.
    if (bytes > capacity_) capacity_ = bytes * 2;
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(capacity_), nullptr, GL_STREAM_DRAW);
    glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), sorted_.data());
}

// Expects Prepare to have run. The program and its uniforms are set at the first group of the
// look, so a look with no groups makes no GL state changes for them.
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
            // A negative location means the program has no such uniform, which lets different
            // looks share this code.
            if (program.toEye >= 0) glUniform3fv(program.toEye, 1, glm::value_ptr(toEye));
            if (program.casterCount >= 0) glUniform1i(program.casterCount, raisedCount_);
            if (program.casters >= 0 && raisedCount_ > 0) {
                glUniform4fv(program.casters, raisedCount_, glm::value_ptr(raised_[0]));
            }
            if (program.restTop >= 0) glUniform1f(program.restTop, restTop_);
            // The array buffer binding is not part of a vertex array, so this one bind survives
            // the switches below and is what the pointer calls capture.
            glBindBuffer(GL_ARRAY_BUFFER, buffer_);
            used = true;
        }
        // Colour groups carry texture 0 and leave the binding alone; a picture shared by
        // successive groups is bound once.
        if (g.texture && g.texture != bound) {
            glBindTexture(GL_TEXTURE_2D, g.texture);
            bound = g.texture;
        }
        glBindVertexArray(g.mesh->vao);
        // No base-instance draws in ES 3.0: the instance attributes point at the group.
        const std::size_t base = static_cast<std::size_t>(g.first) * sizeof(Instance);
        // A matrix attribute takes four consecutive locations, one per column. For a group with
        // first = 10 the base is 960 bytes, and column 2 starts at 960 + 32 = 992.
        for (GLuint c = 0; c < 4; ++c) {
            glVertexAttribPointer(A::kModel + c, 4, GL_FLOAT, GL_FALSE, stride,
                                  reinterpret_cast<const void*>(base + offsetof(Instance, model) +
                                                                c * sizeof(glm::vec4)));
        }
        glVertexAttribPointer(A::kColor, 4, GL_FLOAT, GL_FALSE, stride,
                              reinterpret_cast<const void*>(base + offsetof(Instance, color)));
        glVertexAttribPointer(A::kParams, 4, GL_FLOAT, GL_FALSE, stride,
                              reinterpret_cast<const void*>(base + offsetof(Instance, params)));
        // The index type has to match the uint16_t indices written by GlMeshCache::Upload.
        glDrawElementsInstanced(GL_TRIANGLES, g.mesh->indexCount, GL_UNSIGNED_SHORT, nullptr,
                                g.count);
        ++calls;
    }
    // Unbinding keeps later element buffer binds from changing the last mesh's vertex array.
    glBindVertexArray(0);
    return calls;
}

// Draws one quad per caster, resting ones included, from the buffer filled in Prepare, with each
// caster's own plane as instance data.
int GlMeshBatch::DrawShadows(const GlShaders::ShadowProgram& program,
                             const glm::mat4& viewProjection) {
    if (!program.id || casters_.empty()) return 0;
    using A = GlShaders::ShadowAttrib;
    glUseProgram(program.id);
    glUniformMatrix4fv(program.viewProj, 1, GL_FALSE, glm::value_ptr(viewProjection));
    glBindVertexArray(shadowVao_);
    glBindBuffer(GL_ARRAY_BUFFER, shadowBuffer_);
    const auto stride = static_cast<GLsizei>(sizeof(Caster));
    glVertexAttribPointer(A::kCaster, 4, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const void*>(offsetof(Caster, caster)));
    glVertexAttribPointer(A::kPlane, 1, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const void*>(offsetof(Caster, plane)));
    glDrawArraysInstanced(GL_TRIANGLE_FAN, 0, 4, static_cast<GLsizei>(casters_.size()));
    glBindVertexArray(0);
    return 1;
}

}  // namespace engine
