// The GLSL ES 3.00 programs of the renderer, compiled and linked once per context, with
// their uniform locations: the three mesh looks found by shader name, the line ribbons, the
// sprites (widget pictures, glyphs of widget and 3D text) and the ground contact shadows.
#pragma once

#include <GLES3/gl3.h>

#include <string_view>

namespace engine {

class Shader;

class GlShaders {
  public:
    // How a mesh is shaded, from its material's shader name; in drawing order.
    enum class MeshLook {
        BoxletOpaque,   // "Unlit/BoxletShader" with an opaque picture and colour
        Color,          // "Unlit/Color": flat colour, shaded by face direction
        TextureOpaque,  // "Unlit/Texture" with an opaque picture and colour
        Boxlet,         // "Unlit/BoxletShader": _MainTex, _Value highlight, blended
        Texture,        // "Unlit/Texture": _MainTex times colour, blended
    };
    static constexpr int kMeshLooks = 5;
    // Unknown or missing shaders draw as flat colour rather than not at all. The two
    // textured names read as their blended looks; the batch moves opaque ones on.
    static MeshLook LookOf(const Shader* shader);
    // The look that draws `look` without blending (itself when there is none).
    static MeshLook OpaqueOf(MeshLook look);

    // Vertex attribute slots the caches and batches bind to.
    struct MeshAttrib {
        static constexpr GLuint kPosition = 0, kUv = 1, kModel = 2, kColor = 6, kParams = 7;
    };
    struct LineAttrib {
        static constexpr GLuint kCorner = 0, kFrom = 1, kTo = 2, kColor = 3;
    };
    struct SpriteAttrib {
        static constexpr GLuint kPosition = 0, kUv = 1, kColor = 2, kParams = 3;
    };
    struct ShadowAttrib {
        static constexpr GLuint kCorner = 0, kCaster = 1, kPlane = 2;
    };
    // Raised casters the lit looks take at once (u_casters in the shaders).
    static constexpr int kMaxCasters = 8;

    struct MeshProgram {
        GLuint id = 0;
        GLint viewProj = -1;
        GLint toEye = -1;
        GLint texture = -1;
        GLint casters = -1;
        GLint casterCount = -1;
        GLint restTop = -1;
    };
    struct LineProgram {
        GLuint id = 0;
        GLint view = -1;
        GLint projection = -1;
        GLint pixel = -1;
    };
    struct SpriteProgram {
        GLuint id = 0;
        GLint matrix = -1;
        GLint image = -1;
        GLint font = -1;
    };
    struct ShadowProgram {
        GLuint id = 0;
        GLint viewProj = -1;
        GLint casterCount = -1;
    };

    GlShaders() = default;
    ~GlShaders();
    GlShaders(const GlShaders&) = delete;
    GlShaders& operator=(const GlShaders&) = delete;

    // False (after an error line with the compiler's log) when a program does not build.
    bool Build();

    const MeshProgram& mesh(MeshLook look) const { return mesh_[static_cast<int>(look)]; }
    const LineProgram& line() const { return line_; }
    const SpriteProgram& sprite() const { return sprite_; }
    const ShadowProgram& shadow() const { return shadow_; }

  private:
    static GLuint Link(std::string_view name, const char* vertex, const char* fragment);

    MeshProgram mesh_[kMeshLooks];
    LineProgram line_;
    SpriteProgram sprite_;
    ShadowProgram shadow_;
};

}  // namespace engine
