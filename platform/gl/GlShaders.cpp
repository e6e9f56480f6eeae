// Shader sources and program building.
#include "platform/gl/GlShaders.h"

#include <string>
#include <vector>

#include "engine/render/Shader.h"
#include "engine/services/Log.h"

namespace engine {
namespace {

const char* const kMeshVertex = R"(#version 300 es
layout(location = 0) in vec3 a_position;
layout(location = 1) in vec2 a_uv;
layout(location = 2) in vec4 a_model0;
layout(location = 3) in vec4 a_model1;
layout(location = 4) in vec4 a_model2;
layout(location = 5) in vec4 a_model3;
layout(location = 6) in vec4 a_color;
layout(location = 7) in vec4 a_params;
uniform mat4 u_viewProj;
out vec3 v_world;
out vec2 v_uv;
out vec4 v_color;
out float v_value;
void main() {
    vec4 world = mat4(a_model0, a_model1, a_model2, a_model3) * vec4(a_position, 1.0);
    v_world = world.xyz;
    // Mesh v runs up from the picture's bottom row; textures are stored top row first.
    v_uv = vec2(a_uv.x, 1.0 - a_uv.y);
    v_color = a_color;
    v_value = a_params.x;
    gl_Position = u_viewProj * world;
}
)";

// Contact shadows, shared by the lit looks and the ground: each caster (x, z: the centre of
// its footprint; z: half its side; w: the world height of its bottom) darkens what lies
// below it. The deeper the drop under the caster, the wider, softer and fainter its shadow,
// and the further it falls towards the viewer (the light stands above and behind the
// board), so a raised tile shows its shadow beside itself on its neighbours and the board.
// The raised casters travel as uniforms (few at a time); the ground shadows of all casters
// are drawn as quads of their own.
const char* const kShadowFalloff = R"(
vec2 ShadowCentre(vec4 caster, float drop) { return caster.xy + vec2(0.0, -0.45 * drop); }
float ShadowBlur(float drop) { return 0.03 + 0.4 * drop; }
float ShadowSide(vec4 caster, float drop) { return caster.z + 0.5 * drop; }
)";

const char* const kShadowCommon = R"(
uniform vec4 u_casters[kMaxCasters];
uniform int u_casterCount;
float ContactShadow(vec2 p, vec4 caster, float drop) {
    vec2 centre = ShadowCentre(caster, drop);
    float blur = ShadowBlur(drop);
    float side = ShadowSide(caster, drop);
    vec2 q = abs(p - centre) - vec2(max(side - blur, 0.0));
    float outside = length(max(q, 0.0)) + min(max(q.x, q.y), 0.0) - blur;
    float strength = 0.6 / (1.0 + 1.5 * drop);
    return strength * (1.0 - smoothstep(-blur, blur, outside));
}
float LightUnderCasters(vec3 p) {
    float light = 1.0;
    for (int i = 0; i < kMaxCasters; ++i) {
        if (i >= u_casterCount) break;
        float drop = u_casters[i].w - p.y;
        if (drop > 0.0) light *= 1.0 - ContactShadow(p.xz, u_casters[i], drop);
    }
    return light;
}
)";

// Flat shading without normals in the meshes: the face's normal comes from the screen-space
// derivatives of the world position, turned towards the eye. Tops keep the material's colour
// exactly, faces towards the camera are a little darker and the sides darker still, so a
// cube reads as a solid under a light from above and in front.
const char* const kColorFragment = R"(
in vec3 v_world;
in vec2 v_uv;
in vec4 v_color;
in float v_value;
uniform vec3 u_toEye;
layout(location = 0) out vec4 o_color;
void main() {
    vec3 n = normalize(cross(dFdx(v_world), dFdy(v_world)));
    if (dot(n, u_toEye) < 0.0) n = -n;
    float shade = 0.6 + 0.4 * max(n.y, 0.0) + 0.2 * max(-n.z, 0.0) + 0.06 * n.x;
    o_color = vec4(v_color.rgb * clamp(shade, 0.0, 1.0) * LightUnderCasters(v_world), v_color.a);
}
)";

// _Value 0 is the plain picture; towards 1 the picture brightens warmly and a golden frame
// glows in from the edges, which shows even on a pale picture. The light stands above the
// board: a face at the resting top height (u_restTop) shows its picture as it is, a raised
// face nearer the light reads brighter, with a warm sheen across its upper part.
const char* const kBoxletFragment = R"(
in vec3 v_world;
in vec2 v_uv;
in vec4 v_color;
in float v_value;
uniform sampler2D u_texture;
uniform float u_restTop;
layout(location = 0) out vec4 o_color;
void main() {
    vec4 c = texture(u_texture, v_uv) * v_color;
    float lift = clamp((v_world.y - u_restTop) / 0.5, 0.0, 1.0);
    vec3 raised = c.rgb * (1.0 + 0.12 * lift) + vec3(0.05, 0.04, 0.02) * lift * (1.0 - v_uv.y);
    raised = min(raised * LightUnderCasters(v_world), vec3(1.0));
    float v = clamp(v_value, 0.0, 1.0);
    vec3 warm = min(raised * 1.15 + vec3(0.16, 0.11, 0.0), vec3(1.0));
    vec2 e = abs(v_uv - 0.5);
    float rim = smoothstep(0.36, 0.5, max(e.x, e.y));
    vec3 lit = mix(warm, vec3(1.0, 0.82, 0.3), rim);
    o_color = vec4(mix(raised, lit, v), max(c.a, v * rim));
}
)";

// The ground shadow of one caster: a quad on its shadow plane, wide enough for the softest
// shadow, coloured by the same falloff as the shadows cast on other casters.
const char* const kShadowVertex = R"(
layout(location = 0) in vec2 a_corner;
layout(location = 1) in vec4 a_caster;
layout(location = 2) in float a_plane;
uniform mat4 u_viewProj;
out vec3 v_world;
out vec4 v_caster;
void main() {
    float drop = max(a_caster.w - a_plane, 0.0);
    float reach = ShadowSide(a_caster, drop) + 2.0 * ShadowBlur(drop);
    vec2 centre = ShadowCentre(a_caster, drop);
    v_world = vec3(centre.x + a_corner.x * reach, a_plane, centre.y + a_corner.y * reach);
    v_caster = a_caster;
    gl_Position = u_viewProj * vec4(v_world, 1.0);
}
)";

const char* const kShadowFragment = R"(
in vec3 v_world;
in vec4 v_caster;
layout(location = 0) out vec4 o_color;
void main() {
    float a = ContactShadow(v_world.xz, v_caster, max(v_caster.w - v_world.y, 0.0));
    if (a < 0.004) discard;
    o_color = vec4(0.23, 0.14, 0.07, a);
}
)";

const char* const kTextureFragment = R"(#version 300 es
precision highp float;
in vec3 v_world;
in vec2 v_uv;
in vec4 v_color;
in float v_value;
uniform sampler2D u_texture;
layout(location = 0) out vec4 o_color;
void main() {
    vec4 c = texture(u_texture, v_uv) * v_color;
    // Clear pixels write no depth, so what lies behind them still shows.
    if (c.a < 0.01) discard;
    o_color = c;
}
)";

// The same look for pictures without any clear pixel: no discard, so hidden parts (most
// of a background behind the board) are rejected by depth before they are shaded.
const char* const kTextureOpaqueFragment = R"(#version 300 es
precision highp float;
in vec3 v_world;
in vec2 v_uv;
in vec4 v_color;
in float v_value;
uniform sampler2D u_texture;
layout(location = 0) out vec4 o_color;
void main() {
    o_color = texture(u_texture, v_uv) * v_color;
}
)";

// One instance per segment: a quad around it in the camera's plane, cut to a capsule (the
// segment swept by a disc) in the fragment shader. Consecutive capsules overlap in a disc at
// each point: round joins and round caps without extra geometry.
const char* const kLineVertex = R"(#version 300 es
layout(location = 0) in vec2 a_corner;
layout(location = 1) in vec4 a_from;
layout(location = 2) in vec4 a_to;
layout(location = 3) in vec4 a_color;
uniform mat4 u_view;
uniform mat4 u_projection;
uniform float u_pixel;
out vec2 v_position;
out vec2 v_from;
out vec2 v_to;
out float v_radius;
out vec4 v_color;
void main() {
    vec3 a = (u_view * vec4(a_from.xyz, 1.0)).xyz;
    vec3 b = (u_view * vec4(a_to.xyz, 1.0)).xyz;
    float r = a_from.w;
    vec2 d = b.xy - a.xy;
    float len = length(d);
    vec2 along = len > 1e-6 ? d / len : vec2(1.0, 0.0);
    vec2 across = vec2(-along.y, along.x);
    vec3 end = a_corner.x > 0.0 ? b : a;
    float grow = r + 1.5 * u_pixel;
    vec2 p = end.xy + along * (a_corner.x * grow) + across * (a_corner.y * grow);
    v_position = p;
    v_from = a.xy;
    v_to = b.xy;
    v_radius = r;
    v_color = a_color;
    gl_Position = u_projection * vec4(p, end.z, 1.0);
}
)";

const char* const kLineFragment = R"(#version 300 es
precision highp float;
in vec2 v_position;
in vec2 v_from;
in vec2 v_to;
in float v_radius;
in vec4 v_color;
uniform float u_pixel;
layout(location = 0) out vec4 o_color;
void main() {
    vec2 pa = v_position - v_from;
    vec2 ba = v_to - v_from;
    float h = clamp(dot(pa, ba) / max(dot(ba, ba), 1e-12), 0.0, 1.0);
    float dist = length(pa - ba * h);
    float coverage = clamp((v_radius - dist) / u_pixel + 0.5, 0.0, 1.0);
    if (coverage <= 0.0) discard;
    o_color = vec4(v_color.rgb, v_color.a * coverage);
}
)";

const char* const kSpriteVertex = R"(#version 300 es
layout(location = 0) in vec3 a_position;
layout(location = 1) in vec2 a_uv;
layout(location = 2) in vec4 a_color;
layout(location = 3) in vec2 a_params;
uniform mat4 u_matrix;
out vec2 v_uv;
out vec4 v_color;
out vec2 v_params;
void main() {
    v_uv = a_uv;
    v_color = a_color;
    v_params = a_params;
    gl_Position = u_matrix * vec4(a_position, 1.0);
}
)";

// Pictures sample the image unit; glyphs read a signed distance from the font atlas, whose
// edge sits at params.y (lower for an outline's fattened copy), smoothed over one pixel at
// whatever size the text is drawn.
const char* const kSpriteFragment = R"(#version 300 es
precision highp float;
in vec2 v_uv;
in vec4 v_color;
in vec2 v_params;
uniform sampler2D u_image;
uniform sampler2D u_font;
layout(location = 0) out vec4 o_color;
void main() {
    vec4 c;
    if (v_params.x < 0.5) {
        c = texture(u_image, v_uv) * v_color;
    } else {
        float d = texture(u_font, v_uv).r;
        float w = max(fwidth(d) * 0.75, 1e-3);
        c = vec4(v_color.rgb, v_color.a * smoothstep(v_params.y - w, v_params.y + w, d));
    }
    if (c.a <= 0.0) discard;
    o_color = c;
}
)";

// A fragment source that uses the shadow code: header, shared part, body.
std::string LitFragment(const char* body) {
    return "#version 300 es\nprecision highp float;\nconst int kMaxCasters = " +
           std::to_string(GlShaders::kMaxCasters) + ";\n" + kShadowFalloff + kShadowCommon + body;
}

// The ground shadow's vertex source: it sizes its quad by the same falloff.
std::string ShadowVertex() {
    return std::string("#version 300 es\n") + kShadowFalloff + kShadowVertex;
}

GLuint Compile(std::string_view name, GLenum type, const char* source) {
    const GLuint s = glCreateShader(type);
    glShaderSource(s, 1, &source, nullptr);
    glCompileShader(s);
    GLint ok = 0;
    glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        GLint length = 0;
        glGetShaderiv(s, GL_INFO_LOG_LENGTH, &length);
        std::vector<char> log(static_cast<std::size_t>(length > 1 ? length : 1), '\0');
        glGetShaderInfoLog(s, static_cast<GLsizei>(log.size()), nullptr, log.data());
        Log::Error("renderer: the " + std::string(name) +
                   (type == GL_VERTEX_SHADER ? " vertex" : " fragment") +
                   " shader does not compile: " + log.data());
        glDeleteShader(s);
        return 0;
    }
    return s;
}

}  // namespace

GlShaders::MeshLook GlShaders::LookOf(const Shader* shader) {
    if (shader) {
        if (shader->name() == "Unlit/BoxletShader") return MeshLook::Boxlet;
        if (shader->name() == "Unlit/Texture") return MeshLook::Texture;
    }
    return MeshLook::Color;
}

GlShaders::MeshLook GlShaders::OpaqueOf(MeshLook look) {
    switch (look) {
        case MeshLook::Boxlet:
            return MeshLook::BoxletOpaque;
        case MeshLook::Texture:
            return MeshLook::TextureOpaque;
        default:
            return look;
    }
}

GLuint GlShaders::Link(std::string_view name, const char* vertex, const char* fragment) {
    const GLuint vs = Compile(name, GL_VERTEX_SHADER, vertex);
    const GLuint fs = Compile(name, GL_FRAGMENT_SHADER, fragment);
    if (!vs || !fs) {
        if (vs) glDeleteShader(vs);
        if (fs) glDeleteShader(fs);
        return 0;
    }
    const GLuint p = glCreateProgram();
    glAttachShader(p, vs);
    glAttachShader(p, fs);
    glLinkProgram(p);
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = 0;
    glGetProgramiv(p, GL_LINK_STATUS, &ok);
    if (!ok) {
        GLint length = 0;
        glGetProgramiv(p, GL_INFO_LOG_LENGTH, &length);
        std::vector<char> log(static_cast<std::size_t>(length > 1 ? length : 1), '\0');
        glGetProgramInfoLog(p, static_cast<GLsizei>(log.size()), nullptr, log.data());
        Log::Error("renderer: the " + std::string(name) + " program does not link: " + log.data());
        glDeleteProgram(p);
        return 0;
    }
    return p;
}

bool GlShaders::Build() {
    // In MeshLook order; the opaque face look is the face shader drawn without blending.
    const std::string boxlet = LitFragment(kBoxletFragment);
    const std::string color = LitFragment(kColorFragment);
    const char* const fragments[kMeshLooks] = {
        boxlet.c_str(), color.c_str(), kTextureOpaqueFragment, boxlet.c_str(), kTextureFragment};
    const char* const names[kMeshLooks] = {"Unlit/BoxletShader (opaque)", "Unlit/Color",
                                           "Unlit/Texture (opaque)", "Unlit/BoxletShader",
                                           "Unlit/Texture"};
    bool ok = true;
    for (int i = 0; i < kMeshLooks; ++i) {
        MeshProgram& m = mesh_[i];
        m.id = Link(names[i], kMeshVertex, fragments[i]);
        ok = ok && m.id;
        if (!m.id) continue;
        m.viewProj = glGetUniformLocation(m.id, "u_viewProj");
        m.toEye = glGetUniformLocation(m.id, "u_toEye");
        m.texture = glGetUniformLocation(m.id, "u_texture");
        m.casters = glGetUniformLocation(m.id, "u_casters");
        m.casterCount = glGetUniformLocation(m.id, "u_casterCount");
        m.restTop = glGetUniformLocation(m.id, "u_restTop");
    }
    const std::string shadowFragment = LitFragment(kShadowFragment);
    const std::string shadowVertex = ShadowVertex();
    shadow_.id = Link("contact shadow", shadowVertex.c_str(), shadowFragment.c_str());
    if (shadow_.id) {
        shadow_.viewProj = glGetUniformLocation(shadow_.id, "u_viewProj");
        shadow_.casterCount = glGetUniformLocation(shadow_.id, "u_casterCount");
        // The ground quads carry their caster as an attribute; no caster shades them again.
        glUseProgram(shadow_.id);
        glUniform1i(shadow_.casterCount, 0);
    }
    line_.id = Link("line", kLineVertex, kLineFragment);
    if (line_.id) {
        line_.view = glGetUniformLocation(line_.id, "u_view");
        line_.projection = glGetUniformLocation(line_.id, "u_projection");
        line_.pixel = glGetUniformLocation(line_.id, "u_pixel");
    }
    sprite_.id = Link("sprite", kSpriteVertex, kSpriteFragment);
    if (sprite_.id) {
        sprite_.matrix = glGetUniformLocation(sprite_.id, "u_matrix");
        sprite_.image = glGetUniformLocation(sprite_.id, "u_image");
        sprite_.font = glGetUniformLocation(sprite_.id, "u_font");
        // Samplers never change units: pictures on 0, the font atlas on 1.
        glUseProgram(sprite_.id);
        glUniform1i(sprite_.image, 0);
        glUniform1i(sprite_.font, 1);
    }
    for (const MeshProgram& m : mesh_) {
        if (m.id && m.texture >= 0) {
            glUseProgram(m.id);
            glUniform1i(m.texture, 0);
        }
    }
    glUseProgram(0);
    return ok && line_.id && sprite_.id && shadow_.id;
}

GlShaders::~GlShaders() {
    for (const MeshProgram& m : mesh_) {
        if (m.id) glDeleteProgram(m.id);
    }
    if (line_.id) glDeleteProgram(line_.id);
    if (sprite_.id) glDeleteProgram(sprite_.id);
    if (shadow_.id) glDeleteProgram(shadow_.id);
}

}  // namespace engine
