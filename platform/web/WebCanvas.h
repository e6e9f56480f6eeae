// The page's canvas: its backing store follows the size the page lays it out at times the
// device pixel ratio, so a phone gets its own pixel density instead of an upscaled blur.
#pragma once

#include <glm/glm.hpp>

namespace engine {

class WebCanvas {
  public:
    // The canvas element the page holds and Emscripten's GLFW draws into.
    static constexpr const char* kSelector = "#canvas";

    // Resizes the backing store when the layout or the pixel ratio changed; returns its
    // size in pixels (at least 1 x 1).
    static glm::ivec2 Fit();
    // Whether the browser draws WebGL on the CPU (SwiftShader and the like). The plain
    // renderer string only ever says "WebKit WebGL"; the real one is behind an extension
    // that browsers offer when they do not mask it.
    static bool SoftwareRenderer();
    // Backing pixels per CSS pixel, as of the last Fit (1 before it).
    static glm::vec2 pixelsPerCssPixel() { return scale_; }

  private:
    static inline glm::vec2 scale_{1.f};
};

}  // namespace engine
