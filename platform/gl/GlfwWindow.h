// The desktop window: a GLFW window with an OpenGL ES 3.0 context, and the source of
// the desktop's screen size, back key, mouse, keyboard and gamepad input.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/render/DrawableLimits.h"
#include "engine/scene/GamepadNav.h"

struct GLFWwindow;

namespace engine {

// A mouse button press or release, kept for the renderer's picking to turn into
// pointer events on nodes.
struct PointerButton {
    bool down;           // press, else release
    glm::vec2 position;  // window pixels, origin top left
};

class GlfwWindow {
  public:
    struct Config {
        int width = 540;  // window pixels
        int height = 960;
        std::string title = "Critter Link";
        bool vsync = true;
        // Multisampling: 0 none, N asks for N samples, kAutoSamples 4 on a GPU and none on a
        // software rasteriser.
        static constexpr int kAutoSamples = -1;
        int samples = kAutoSamples;
        // Largest window side in window pixels, the opening size included; 0: only the GL
        // driver's limits hold. Resizes beyond either are sized back.
        int maxSide = 0;
    };

    // Null (after an error line saying why) when no window or no ES 3.0 context can be had.
    // One window at a time: it owns the GLFW library from glfwInit to glfwTerminate.
    static std::unique_ptr<GlfwWindow> Open(const Config& config);
    ~GlfwWindow();
    GlfwWindow(const GlfwWindow&) = delete;
    GlfwWindow& operator=(const GlfwWindow&) = delete;

    // Handles pending window events: resizes reach App::SetScreen, Escape queues the back
    // key, arrows, Tab, Enter, Space and P and a gamepad queue the game's keys, the mouse
    // updates the pointer position and the button list; resizes and iconifying are posted
    // to the run loop as life-cycle events.
    void PollEvents();
    void SwapBuffers();
    // The user closed the window.
    bool closeRequested() const;

    // Framebuffer pixels and window pixels differ on high-density screens; picking maps
    // pointer positions (window pixels) onto the framebuffer with the two.
    glm::ivec2 framebufferSize() const { return framebuffer_; }
    glm::ivec2 windowSize() const { return window_; }

    // Moves the button presses and releases since the last call into `out` (cleared
    // first), oldest first. Storage is kept, so steady use does not allocate.
    void PollPointer(std::vector<PointerButton>& out);

  private:
    explicit GlfwWindow(GLFWwindow* window);
    static void OnFramebufferSize(GLFWwindow* w, int width, int height);
    static void OnWindowSize(GLFWwindow* w, int width, int height);
    static void OnIconify(GLFWwindow* w, int iconified);
    static void OnKey(GLFWwindow* w, int key, int scancode, int action, int mods);
    static void OnCursor(GLFWwindow* w, double x, double y);
    static void OnMouseButton(GLFWwindow* w, int button, int action, int mods);
    // Keeps the window within `limits_`, asking for a smaller one when it has grown past
    // them, and reports the screen the game lays out for.
    void Fit();
#ifndef __EMSCRIPTEN__
    // GLFW has no gamepad events: the pad's state is read once a frame.
    void PollGamepad();
#endif

    GLFWwindow* handle_;
    glm::ivec2 framebuffer_{0};
    glm::ivec2 window_{0};
    DrawableLimits limits_;
    bool reportedFit_ = false;  // the sizing back has been logged once
    std::vector<PointerButton> buttons_;
    // Where the pointer was at the last motion event handled, in event order.
    std::optional<glm::vec2> cursor_;
#ifndef __EMSCRIPTEN__
    GamepadNav gamepad_;
#endif
};

}  // namespace engine
