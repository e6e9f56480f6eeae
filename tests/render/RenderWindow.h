// One window with its renderer for the render checks and timings: opened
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

    // Null when no window can be opened (no display). `samples` as GlfwWindow::Config has it.
    static RenderWindow* Open(glm::ivec2 size,
                              int samples = engine::GlfwWindow::Config::kAutoSamples);
    static void Close();
};

}  // namespace rendertest
