// Cutting a window's size down to the drawable limits.
#include "engine/render/DrawableLimits.h"

#include <algorithm>
#include <cstdint>

namespace engine {
namespace {

int Cut(int side, int limit) {
    return limit > 0 ? std::min(side, limit) : side;
}

}  // namespace

glm::ivec2 DrawableLimits::WindowFor(glm::ivec2 window, glm::ivec2 framebuffer) const {
    glm::ivec2 fit = window;
    for (int axis = 0; axis < 2; ++axis) {
        fit[axis] = Cut(fit[axis], maxWindowSide);
        // The framebuffer side shrinks with the window side in the screen's density.
        if (maxFramebufferSide > 0 && framebuffer[axis] > maxFramebufferSide && window[axis] > 0) {
            const int64_t most =
                static_cast<int64_t>(window[axis]) * maxFramebufferSide / framebuffer[axis];
            fit[axis] = std::min(fit[axis], std::max(1, static_cast<int>(most)));
        }
    }
    return fit;
}

glm::ivec2 DrawableLimits::FramebufferFor(glm::ivec2 framebuffer) const {
    return {Cut(framebuffer.x, maxFramebufferSide), Cut(framebuffer.y, maxFramebufferSide)};
}

}  // namespace engine
