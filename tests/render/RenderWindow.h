// One hidden-from-nobody window with its renderer for the render checks and timings: opened
// once per process, since a GL context is costly and GLFW allows one window at a time here.
#pragma once

#include <memory>

#include <glm/glm.hpp>

#include "platform/gl/GlRenderer.h"
#include "platform/gl/GlfwWindow.h"

namespace rendertest {

struct RenderWindow {
    std::unique_ptr<engine::GlfwWindow> window;
    std::unique_ptr<engine::GlRenderer> renderer;

    // Null when no window can be opened (no display).
    static RenderWindow* Open(glm::ivec2 size);
    static void Close();
};

}  // namespace rendertest
