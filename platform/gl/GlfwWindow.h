// The desktop window: a GLFW window with an OpenGL ES 3.0 context, and the source of
// the desktop's screen size, back key, mouse, keyboard and gamepad input. It goes fullscreen
// and back, keeps within its size limits and, when given a file, opens where it was last left.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/render/DrawableLimits.h"
#include "engine/scene/GamepadNav.h"
#include "platform/gl/WindowGeometry.h"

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
        // Smallest window in window pixels; resizes below it are sized back up. None in
        // fullscreen.
        glm::ivec2 minSize{0};
        // The size above is the desktop's at 100 %: it grows by the monitor's content scale
        // and shrinks to fit the monitor's work area. Off, it is taken in pixels as given.
        bool scaleToMonitor = false;
        // Opens fullscreen on its monitor.
        bool fullscreen = false;
        // Where the size, place and fullscreen are kept between runs; empty: neither
        // restored nor kept. A kept window opens as it was left when it still fits a
        // connected monitor's work area, in place of the size above.
        std::string geometryPath;
    };

    // Null (after an error line saying why) when no window or no ES 3.0 context can be had.
    // One window at a time: it owns the GLFW library from glfwInit to glfwTerminate.
    static std::unique_ptr<GlfwWindow> Open(const Config& config);
    ~GlfwWindow();
    GlfwWindow(const GlfwWindow&) = delete;
    GlfwWindow& operator=(const GlfwWindow&) = delete;

    // Handles pending window events: resizes reach App::SetScreen, Escape queues the back
    // key, F11 and Alt+Enter switch fullscreen, arrows, Tab, Enter, Space and P and a gamepad
    // queue the game's keys, the mouse updates the pointer position and the button list;
    // resizes and iconifying are posted to the run loop as life-cycle events.
    void PollEvents();
    void SwapBuffers();
    // The user closed the window.
    bool closeRequested() const;

    // Framebuffer pixels and window pixels differ on high-density screens; picking maps
    // pointer positions (window pixels) onto the framebuffer with the two.
    glm::ivec2 framebufferSize() const { return framebuffer_; }
    glm::ivec2 windowSize() const { return window_; }

    // Fullscreen takes the monitor the window is most on at that monitor's own video mode
    // (no mode switch); leaving it puts the window back where and as large as it was.
    // The browser has its own fullscreen: there this does nothing.
    void SetFullscreen(bool on);
    bool fullscreen() const { return fullscreen_; }
    // The size and place to keep: the windowed rectangle (the one before fullscreen while
    // fullscreen) and whether it is fullscreen.
    WindowGeometry Geometry() const;

    // Moves the button presses and releases since the last call into `out` (cleared
    // first), oldest first. Storage is kept, so steady use does not allocate.
    void PollPointer(std::vector<PointerButton>& out);

  private:
    GlfwWindow(GLFWwindow* window, const Config& config);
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
    glm::ivec2 minSize_{0};
    bool reportedFit_ = false;    // the sizing back has been logged once
    bool reportedSmall_ = false;  // and the sizing up
    bool fullscreen_ = false;
    WindowGeometry::Rect windowed_;  // the window before it went fullscreen
    std::string geometryPath_;
    std::vector<PointerButton> buttons_;
    // Where the pointer was at the last motion event handled, in event order.
    std::optional<glm::vec2> cursor_;
#ifndef __EMSCRIPTEN__
    GamepadNav gamepad_;
#endif
};

}  // namespace engine
