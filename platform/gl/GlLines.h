// Line renderers as ribbons facing the camera, width in world units, with round joins and
// caps: every segment of every line is one instance of a capsule, all in one draw call.
#pragma once

#include <GLES3/gl3.h>

#include <vector>

#include <glm/glm.hpp>

#include "platform/gl/GlShaders.h"

namespace engine {

class LineRenderer;

class GlLines {
  public:
    GlLines();
    ~GlLines();
    GlLines(const GlLines&) = delete;
    GlLines& operator=(const GlLines&) = delete;

    void Begin();
    // The line's points are world positions.
    void Add(const LineRenderer& line);
    int segmentCount() const { return static_cast<int>(segments_.size()); }
    // `pixel`: world units per screen pixel, for the smoothed edge. Returns draw calls.
    int Draw(const GlShaders::LineProgram& program, const glm::mat4& view,
             const glm::mat4& projection, float pixel);

  private:
    struct Segment {
        glm::vec4 from;  // xyz, w: half the width
        glm::vec4 to;
        glm::vec4 color;
    };
    std::vector<Segment> segments_;
    GLuint vao_ = 0;
    GLuint corners_ = 0;
    GLuint instances_ = 0;
    std::size_t capacity_ = 0;  // bytes
};

}  // namespace engine
