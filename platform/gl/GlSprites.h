// A batch of textured quads (widget pictures, glyphs of widget and 3D text) drawn in the order
// they were added. Quads that share a picture run into one draw call; glyphs fit into any
// run, since the font atlas stays bound on its own texture unit.
#pragma once

#include <GLES3/gl3.h>

#include <vector>

#include <glm/glm.hpp>

#include "engine/services/App.h"
#include "platform/gl/GlShaders.h"

namespace engine {

class GlSprites {
  public:
    struct Vertex {
        glm::vec3 position;
        glm::vec2 uv;
        glm::vec4 color;
        glm::vec2 params;  // x: 0 picture, 1 glyph; y: the glyph's distance edge
    };

    GlSprites();
    ~GlSprites();
    GlSprites(const GlSprites&) = delete;
    GlSprites& operator=(const GlSprites&) = delete;

    void Begin();
    // Quads added from now on are cut to `clip` (pixels of the drawing area, origin top
    // left), or not cut at all when it is null.
    void SetClip(const Rect* clip);
    // Corners in the order top left, top right, bottom right, bottom left. `image` 0 is a
    // glyph quad, which needs no picture.
    void Add(GLuint image, const Vertex& tl, const Vertex& tr, const Vertex& br, const Vertex& bl);
    int quadCount() const { return static_cast<int>(vertices_.size() / 4); }

    // Draws what was added since Begin through `matrix` (position to clip space) with the
    // sprite program, the font atlas on unit 1; returns the number of draw calls.
    int Draw(const GlShaders::SpriteProgram& program, const glm::mat4& matrix, GLuint font,
             GLuint white);

  private:
    struct Run {
        GLuint image;
        int firstQuad;
        int quads;
        bool clipped;
        Rect clip;
    };
    // 16-bit indices reach this many quads; a longer run is split.
    static constexpr int kMaxQuadsPerRun = 16384;

    std::vector<Vertex> vertices_;
    std::vector<Run> runs_;
    bool clipped_ = false;
    Rect clip_;
    GLuint vao_ = 0;
    GLuint vertexBuffer_ = 0;
    GLuint indexBuffer_ = 0;
    std::size_t capacity_ = 0;  // bytes in the vertex buffer
};

}  // namespace engine
