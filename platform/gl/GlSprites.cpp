// Quad batching into runs by picture, and their draw calls.
#include "platform/gl/GlSprites.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>

#include <glm/gtc/type_ptr.hpp>

namespace engine {

// Collects quads on the CPU as runs that can share a picture and a clip, then uploads them
// together and issues one draw call per run. Begin empties the batch, SetClip and Add fill it, and
// Draw replays the runs in the order they were added, without clearing them. One fixed index
// pattern, built here, serves each run, so a frame streams only vertices. Constructor, Draw and
// destructor need a current GL context.
GlSprites::GlSprites() {
    vertices_.reserve(4 * 1024);
    runs_.reserve(64);
    glGenVertexArrays(1, &vao_);
    glGenBuffers(1, &vertexBuffer_);
    glGenBuffers(1, &indexBuffer_);
    std::vector<uint16_t> indices;
    indices.reserve(static_cast<std::size_t>(kMaxQuadsPerRun) * 6);
    for (int q = 0; q < kMaxQuadsPerRun; ++q) {
        // Both triangles share the diagonal from top left to bottom right: quad 2 gives 8, 9, 10,
        // 8, 10, 11. The last quad, 16383, ends at index 65535, the largest that 16 bits hold.
        const auto b = static_cast<uint16_t>(4 * q);
        for (const int i : {0, 1, 2, 0, 2, 3}) indices.push_back(static_cast<uint16_t>(b + i));
    }
    // The vertex array records the element buffer binding, so it is bound first; Draw gets the
    // indices back by binding vao_ alone.
    glBindVertexArray(vao_);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indexBuffer_);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * 2),
                 indices.data(), GL_STATIC_DRAW);
    using A = GlShaders::SpriteAttrib;
    for (const GLuint a : {A::kPosition, A::kUv, A::kColor, A::kParams}) {
        glEnableVertexAttribArray(a);
    }
    glBindVertexArray(0);
}

GlSprites::~GlSprites() {
    glDeleteVertexArrays(1, &vao_);
    glDeleteBuffers(1, &vertexBuffer_);
    glDeleteBuffers(1, &indexBuffer_);
}

void GlSprites::Begin() {
    vertices_.clear();
    runs_.clear();
    clipped_ = false;
}

void GlSprites::SetClip(const Rect* clip) {
    // The rectangle is copied, so the caller's need not outlive the call.
    clipped_ = clip != nullptr;
    if (clip) clip_ = *clip;
}

void GlSprites::Add(GLuint image, const Vertex& tl, const Vertex& tr, const Vertex& br,
                    const Vertex& bl) {
    const int quad = quadCount();
    Run* last = runs_.empty() ? nullptr : &runs_.back();
    const bool sameClip =
        last && last->clipped == clipped_ &&
        (!clipped_ || (last->clip.x == clip_.x && last->clip.y == clip_.y &&
                       last->clip.width == clip_.width && last->clip.height == clip_.height));
    // Only the latest run can grow, which keeps the drawing order. Images 0, 5, 0, 7 under one
    // clip give two runs: the first starts without a picture, takes on 5 and holds three quads; 7
    // opens the second at quad 3.
    if (last && sameClip && last->quads < kMaxQuadsPerRun &&
        (image == 0 || last->image == 0 || last->image == image)) {
        if (last->image == 0) last->image = image;
        ++last->quads;
    } else {
        runs_.push_back({image, quad, 1, clipped_, clip_});
    }
    vertices_.insert(vertices_.end(), {tl, tr, br, bl});
}

int GlSprites::Draw(const GlShaders::SpriteProgram& program, const glm::mat4& matrix, GLuint font,
                    GLuint white) {
    if (runs_.empty() || !program.id) return 0;
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer_);
    const std::size_t bytes = vertices_.size() * sizeof(Vertex);
    // Doubling leaves room to grow: 100 quads of 44-byte vertices need 17600 bytes and reserve
    // 35200, enough for 200 quads.
    if (bytes > capacity_) capacity_ = bytes * 2;
    // Orphan last frame's storage rather than wait for the GPU to finish reading it.
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(capacity_), nullptr, GL_STREAM_DRAW);
    glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), vertices_.data());

    glUseProgram(program.id);
    glUniformMatrix4fv(program.matrix, 1, GL_FALSE, glm::value_ptr(matrix));
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, font ? font : white);
    glActiveTexture(GL_TEXTURE0);

    // Clips are in pixels of the drawing area, which is the viewport; GL counts its rows
    // from the bottom.
    GLint viewport[4] = {0, 0, 0, 0};
    glGetIntegerv(GL_VIEWPORT, viewport);
    bool scissor = false;

    using A = GlShaders::SpriteAttrib;
    const auto stride = static_cast<GLsizei>(sizeof(Vertex));
    int calls = 0;
    GLuint bound = 0;
    for (const Run& r : runs_) {
        if (r.clipped != scissor) {
            if (r.clipped) {
                glEnable(GL_SCISSOR_TEST);
            } else {
                glDisable(GL_SCISSOR_TEST);
            }
            scissor = r.clipped;
        }
        if (r.clipped) {
            // The edges are rounded, not the width, so clips that share an edge meet without a gap
            // or overlap.
            const auto x0 = static_cast<GLint>(std::lround(r.clip.x));
            const auto x1 = static_cast<GLint>(std::lround(r.clip.x + r.clip.width));
            const auto y0 = static_cast<GLint>(std::lround(r.clip.y));
            const auto y1 = static_cast<GLint>(std::lround(r.clip.y + r.clip.height));
            // In a viewport 800 high, a clip from row 100 to 150 starts at 800 - 150 = 650 from
            // the bottom. Negative sizes are a GL error, so an inverted clip becomes empty.
            glScissor(viewport[0] + x0, viewport[1] + viewport[3] - y1, std::max(0, x1 - x0),
                      std::max(0, y1 - y0));
        }
        const GLuint image = r.image ? r.image : white;
        if (image != bound) {
            glBindTexture(GL_TEXTURE_2D, image);
            bound = image;
        }
        // No base-vertex draws in ES 3.0: each run points the attributes at its first quad.
        const std::size_t base = static_cast<std::size_t>(r.firstQuad) * 4 * sizeof(Vertex);
        // With a buffer bound, GL reads these pointers as byte offsets into it: a run starting at
        // quad 10 has base 10 * 4 * 44 = 1760.
        const auto at = [base](std::size_t offset) {
            return reinterpret_cast<const void*>(base + offset);
        };
        glVertexAttribPointer(A::kPosition, 3, GL_FLOAT, GL_FALSE, stride,
                              at(offsetof(Vertex, position)));
        glVertexAttribPointer(A::kUv, 2, GL_FLOAT, GL_FALSE, stride, at(offsetof(Vertex, uv)));
        glVertexAttribPointer(A::kColor, 4, GL_FLOAT, GL_FALSE, stride,
                              at(offsetof(Vertex, color)));
        glVertexAttribPointer(A::kParams, 2, GL_FLOAT, GL_FALSE, stride,
                              at(offsetof(Vertex, params)));
        glDrawElements(GL_TRIANGLES, r.quads * 6, GL_UNSIGNED_SHORT, nullptr);
        ++calls;
    }
    if (scissor) glDisable(GL_SCISSOR_TEST);
    glBindVertexArray(0);
    return calls;
}

}  // namespace engine
