// Line segments to capsule instances.
#include "platform/gl/GlLines.h"

#include <cmath>
#include <cstddef>

#include <glm/gtc/type_ptr.hpp>

#include "engine/render/LineRenderer.h"

namespace engine {

// Collects line segments on the CPU and draws them all with one instanced call, stretching a
// shared four-corner quad over each segment. Begin empties the list, Add appends to it, and Draw
// uploads and renders what has gathered without clearing it. The vertex array made here records
// the corner data and the per-instance divisors; the instance pointers are set in Draw, once their
// buffer is bound.
GlLines::GlLines() {
    segments_.reserve(64);
    glGenVertexArrays(1, &vao_);
    glGenBuffers(1, &corners_);
    glGenBuffers(1, &instances_);
    glBindVertexArray(vao_);
    // x: -1 at the segment's start, +1 at its end; y: across the line.
    const float corners[8] = {-1.f, -1.f, 1.f, -1.f, -1.f, 1.f, 1.f, 1.f};
    glBindBuffer(GL_ARRAY_BUFFER, corners_);
    glBufferData(GL_ARRAY_BUFFER, sizeof corners, corners, GL_STATIC_DRAW);
    using A = GlShaders::LineAttrib;
    glEnableVertexAttribArray(A::kCorner);
    glVertexAttribPointer(A::kCorner, 2, GL_FLOAT, GL_FALSE, 0, nullptr);
    for (const GLuint a : {A::kFrom, A::kTo, A::kColor}) {
        glEnableVertexAttribArray(a);
        glVertexAttribDivisor(a, 1);
    }
    glBindVertexArray(0);
}

GlLines::~GlLines() {
    glDeleteVertexArrays(1, &vao_);
    glDeleteBuffers(1, &corners_);
    glDeleteBuffers(1, &instances_);
}

void GlLines::Begin() {
    segments_.clear();
}

// A line of n points gives n - 1 segments, so 4 points make 3 instances, with neighbours sharing
// an end point. Lines with fewer than two points, no width or no opacity add nothing; a negative
// width counts as its absolute value.
void GlLines::Add(const LineRenderer& line) {
    const int n = line.positionCount();
    const float r = 0.5f * std::fabs(line.width);
    if (n < 2 || !(r > 0.f) || line.color.w <= 0.f) return;
    for (int i = 0; i + 1 < n; ++i) {
        segments_.push_back(
            {glm::vec4(line.GetPosition(i), r), glm::vec4(line.GetPosition(i + 1), r), line.color});
    }
}

int GlLines::Draw(const GlShaders::LineProgram& program, const glm::mat4& view,
                  const glm::mat4& projection, float pixel) {
    if (segments_.empty() || !program.id) return 0;
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, instances_);
    const std::size_t bytes = segments_.size() * sizeof(Segment);
    // The capacity doubles the need and never shrinks: 100 segments of 48 bytes need 4800, so 9600
    // are allocated.
    if (bytes > capacity_) capacity_ = bytes * 2;
    // Fresh storage on each draw lets the driver retire the old block instead of waiting for the
    // GPU to finish with it.
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(capacity_), nullptr, GL_STREAM_DRAW);
    glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), segments_.data());
    using A = GlShaders::LineAttrib;
    const auto stride = static_cast<GLsizei>(sizeof(Segment));
    // A pointer call captures the buffer bound at that moment, so instances_ and the vertex array
    // must already be bound.
    glVertexAttribPointer(A::kFrom, 4, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const void*>(offsetof(Segment, from)));
    glVertexAttribPointer(A::kTo, 4, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const void*>(offsetof(Segment, to)));
    glVertexAttribPointer(A::kColor, 4, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const void*>(offsetof(Segment, color)));
    glUseProgram(program.id);
    glUniformMatrix4fv(program.view, 1, GL_FALSE, glm::value_ptr(view));
    glUniformMatrix4fv(program.projection, 1, GL_FALSE, glm::value_ptr(projection));
    glUniform1f(program.pixel, pixel);
    glDrawArraysInstanced(GL_TRIANGLE_STRIP, 0, 4, static_cast<GLsizei>(segments_.size()));
    glBindVertexArray(0);
    return 1;
}

}  // namespace engine
