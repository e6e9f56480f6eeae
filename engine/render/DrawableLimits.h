// The largest drawable a window may have: what a run may ask for and what the GL driver
// can draw into. A window resized beyond it (by the window manager, another program or
// the user) is sized back, so the driver never allocates buffers for a larger one.
#pragma once

#include <glm/glm.hpp>

namespace engine {

struct DrawableLimits {
    int maxWindowSide = 0;       // window pixels; 0: no limit of its own
    int maxFramebufferSide = 0;  // framebuffer pixels (the GL limits); 0: none known

    // The window size to keep for a window of `window` pixels whose framebuffer has
    // `framebuffer` pixels (more on a high-density screen): each side cut down until both
    // limits hold, the screen's density kept. Unchanged when it fits.
    glm::ivec2 WindowFor(glm::ivec2 window, glm::ivec2 framebuffer) const;
    // The framebuffer size to draw and lay out for meanwhile.
    glm::ivec2 FramebufferFor(glm::ivec2 framebuffer) const;
};

}  // namespace engine
