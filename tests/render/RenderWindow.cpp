// The shared window of the render checks.
#include "tests/render/RenderWindow.h"

namespace rendertest {
namespace {
// Keeps the process's one window: Open stores it only once complete and lends out a pointer that
// stays valid until Close.
std::unique_ptr<RenderWindow> g_window;
}  // namespace

RenderWindow* RenderWindow::Open(glm::ivec2 size, int samples) {
    // While a window is open, a new size or sample count is ignored.
    if (g_window) return g_window.get();
    engine::GlfwWindow::Config config;
    config.width = size.x;
    config.height = size.y;
    config.title = "render test";
    config.vsync = false;
    config.samples = samples;
    auto w = std::make_unique<RenderWindow>();
    w->window = engine::GlfwWindow::Open(config);
    if (!w->window) return nullptr;
    w->renderer = std::make_unique<engine::GlRenderer>();
    g_window = std::move(w);
    return g_window.get();
}

void RenderWindow::Close() {
    // The renderer goes first, while its window still exists.
    if (g_window) g_window->renderer.reset();
    g_window.reset();
}

}  // namespace rendertest
