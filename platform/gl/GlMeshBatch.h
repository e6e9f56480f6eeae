// The mesh renderers of one frame, grouped for instanced drawing: one draw call per (look,
// picture, mesh), the model matrix, colour and highlight of each renderer travelling as
// instance data. The tile bodies, sharing one material and the cube, are a single call; the
// faces are one call per picture whatever their own materials. Opaque groups go nearest
// first, so a background behind the board is drawn last and mostly rejected by depth;
// blended textured meshes are drawn far to near, and grouped only where that order allows.
// Renderers that cast shadows are gathered too: all of them get a ground shadow quad, and
// the raised ones (the highest first, up to what the shaders take) shade the lit looks.
#pragma once

#include <GLES3/gl3.h>

#include <vector>

#include <glm/glm.hpp>

#include "platform/gl/GlMeshCache.h"
#include "platform/gl/GlShaders.h"
#include "platform/gl/GlTextureCache.h"

namespace engine {

class MeshRenderer;

class GlMeshBatch {
  public:
    GlMeshBatch();
    ~GlMeshBatch();
    GlMeshBatch(const GlMeshBatch&) = delete;
    GlMeshBatch& operator=(const GlMeshBatch&) = delete;

    // `eye` and `forward`: the camera's position and view direction, for the far-to-near order.
    void Begin(glm::vec3 eye, glm::vec3 forward);
    void Add(const MeshRenderer& renderer, const glm::mat4& world, GlMeshCache& meshes,
             GlTextureCache& textures);
    // Sorts and uploads the instance data; call once after the last Add.
    void Prepare();
    // Draws every group of one look; returns the number of draw calls.
    int Draw(GlShaders::MeshLook look, const GlShaders::MeshProgram& program,
             const glm::mat4& viewProjection, glm::vec3 toEye);
    // The ground shadows of every caster, blended over what is drawn; returns the draw calls.
    int DrawShadows(const GlShaders::ShadowProgram& program, const glm::mat4& viewProjection);
    int instanceCount() const { return static_cast<int>(items_.size()); }
    int casterCount() const { return static_cast<int>(casters_.size()); }

  private:
    struct Instance {
        glm::mat4 model;
        glm::vec4 color;
        glm::vec4 params;  // x: the highlight (_Value)
    };
    struct Item {
        GlShaders::MeshLook look;
        GLuint texture;
        const GlMeshCache::Entry* mesh;
        float depth;  // along the view direction
        int instance;
    };
    struct Group {
        GlShaders::MeshLook look;
        GLuint texture;
        const GlMeshCache::Entry* mesh;
        int first;
        int count;
        float farthest;  // the largest depth among its instances
    };

    struct Caster {
        glm::vec4 caster;  // footprint centre x, z; half its side; world height of its bottom
        float plane;       // world height of the ground under it
    };

    glm::vec3 eye_{0.f};
    glm::vec3 forward_{0.f, 0.f, 1.f};
    std::vector<Instance> instances_;  // in Add order
    std::vector<Instance> sorted_;     // in drawing order
    std::vector<Item> items_;
    std::vector<Group> groups_;
    GLuint buffer_ = 0;
    std::size_t capacity_ = 0;  // bytes
    std::vector<Caster> casters_;
    // The raised casters for the lit looks, highest first, and the top of a resting one.
    glm::vec4 raised_[GlShaders::kMaxCasters]{};
    int raisedCount_ = 0;
    float restTop_ = 0.f;
    GLuint shadowVao_ = 0;
    GLuint shadowCorners_ = 0;
    GLuint shadowBuffer_ = 0;
    std::size_t shadowCapacity_ = 0;  // bytes
};

}  // namespace engine
