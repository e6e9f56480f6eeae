// Draws the frame into the current OpenGL ES 3.0 context; for now a clear to the
// background colour. Also reads the finished frame back for screenshots.
#pragma once

#include <cstdint>
#include <vector>

#include <glm/glm.hpp>

namespace engine {

class GlRenderer {
  public:
    // A soft sky blue behind the board (0..1 RGB, as written to the screen).
    static constexpr glm::vec3 kBackground{0.53f, 0.78f, 0.90f};

    // Needs the window's context to be current.
    GlRenderer();

    // Draws one frame over the whole framebuffer (pixels); nothing when it is empty.
    void Render(glm::ivec2 framebuffer);

    // The frame drawn so far (read before the swap), rows top to bottom, 3 bytes per pixel.
    // False, after one error line, when the context cannot give it.
    bool ReadPixels(std::vector<uint8_t>& rgb, int& w, int& h);

  private:
    glm::ivec2 viewport_{0};
};

}  // namespace engine
