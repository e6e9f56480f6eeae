// GLFW window and ES 3.0 context creation with fallbacks, and event translation.
#include "platform/gl/GlfwWindow.h"

#include "engine/ui/Letterbox.h"

#define GLFW_INCLUDE_NONE
#include <GLES3/gl3.h>
#include <GLFW/glfw3.h>

#include <algorithm>
#include <cassert>
#include <iterator>
#include <string>
#include <vector>

#include "engine/run/RunLoop.h"
#include "engine/scene/Input.h"
#include "engine/services/App.h"
#include "engine/services/Log.h"
#ifdef __EMSCRIPTEN__
#include "platform/web/WebCanvas.h"
#include "platform/web/WebPointer.h"
#else
#include <stb_image.h>

#include "engine/assets/ReadFile.h"
#include "engine/assets/Resources.h"
#endif

namespace engine {
namespace {

bool g_open = false;
constexpr std::size_t kMaxButtons = 64;

// While a window is being made, GLFW's complaints about attempts that a later attempt
// replaces are kept here rather than logged: only a total failure is an error.
bool g_collecting = false;
std::string g_lastError;

void OnGlfwError(int code, const char* description) {
    const std::string text =
        std::string(description ? description : "unknown") + " (GLFW " + std::to_string(code) + ")";
    if (g_collecting) {
        g_lastError = text;
    } else {
        Log::Error("window: " + text);
    }
}

struct Attempt {
    int contextApi;
    int samples;
    const char* name;
};

// Under Xvfb with Mesa either GLX or EGL may be the one that yields an ES context, and
// some configurations have no multisampled visual; the first attempt that works wins.
constexpr Attempt kAttempts[] = {
    {GLFW_NATIVE_CONTEXT_API, 4, "native context, 4x MSAA asked"},
    {GLFW_NATIVE_CONTEXT_API, 0, "native context, no MSAA asked"},
    {GLFW_EGL_CONTEXT_API, 4, "EGL context, 4x MSAA asked"},
    {GLFW_EGL_CONTEXT_API, 0, "EGL context, no MSAA asked"},
};

GLFWwindow* TryCreate(const GlfwWindow::Config& config, const Attempt& attempt) {
    glfwDefaultWindowHints();
    glfwWindowHint(GLFW_CLIENT_API, GLFW_OPENGL_ES_API);
    glfwWindowHint(GLFW_CONTEXT_CREATION_API, attempt.contextApi);
    glfwWindowHint(GLFW_CONTEXT_VERSION_MAJOR, 3);
    glfwWindowHint(GLFW_CONTEXT_VERSION_MINOR, 0);
    // The browser build has no alpha in its default framebuffer; match it here.
    glfwWindowHint(GLFW_ALPHA_BITS, 0);
    glfwWindowHint(GLFW_DEPTH_BITS, 24);
    glfwWindowHint(GLFW_SAMPLES,
                   attempt.samples > 0 && config.samples > 0 ? config.samples : attempt.samples);
    glfwWindowHint(GLFW_RESIZABLE, GLFW_TRUE);
#ifndef __EMSCRIPTEN__
    // The launcher entry's StartupWMClass: docks and task bars match the window to it.
    glfwWindowHintString(GLFW_X11_CLASS_NAME, "app.critterlink.game");
    glfwWindowHintString(GLFW_X11_INSTANCE_NAME, "critter-link");
#endif
    return glfwCreateWindow(config.width, config.height, config.title.c_str(), nullptr, nullptr);
}

// Mesa's CPU rasterisers (llvmpipe, softpipe) and other software GL name themselves in the
// renderer string.
bool IsSoftwareRasteriser(GLFWwindow* w) {
    glfwMakeContextCurrent(w);
    const GLubyte* r = glGetString(GL_RENDERER);
    const std::string name = r ? reinterpret_cast<const char*>(r) : "";
    return name.find("llvmpipe") != std::string::npos ||
           name.find("softpipe") != std::string::npos ||
           name.find("SwiftShader") != std::string::npos ||
           name.find("Software") != std::string::npos;
}

#ifndef __EMSCRIPTEN__
// The title bar's and task bar's icon: the small sizes of the launcher icon. Without them the
// window only looks plainer, so a missing file is noted rather than ending the game.
void SetWindowIcon(GLFWwindow* w) {
    constexpr int kSizes[] = {16, 32, 48, 64, 128};
    const std::string dir = Resources::root() + "/app-icon/";
    std::vector<GLFWimage> images;
    for (int size : kSizes) {
        GLFWimage image{};
        int channels = 0;
        // An icon is a few kilobytes.
        const FileBytes file = ReadFile(dir + std::to_string(size) + ".png", 1u << 20);
        if (!file.ok()) continue;
        image.pixels = stbi_load_from_memory(file.bytes.data(), static_cast<int>(file.bytes.size()),
                                             &image.width, &image.height, &channels, 4);
        if (image.pixels) images.push_back(image);
    }
    if (images.empty()) {
        Log::Info("window: no icon in " + dir);
        return;
    }
    glfwSetWindowIcon(w, static_cast<int>(images.size()), images.data());
    for (GLFWimage& image : images) stbi_image_free(image.pixels);
}
#endif

GlfwWindow* Owner(GLFWwindow* w) {
    return static_cast<GlfwWindow*>(glfwGetWindowUserPointer(w));
}

}  // namespace

std::unique_ptr<GlfwWindow> GlfwWindow::Open(const Config& config) {
    assert(!g_open && "one window at a time");
    glfwSetErrorCallback(OnGlfwError);
    g_collecting = true;
    g_lastError.clear();
    if (!glfwInit()) {
        g_collecting = false;
        Log::Error("cannot open a window: " + g_lastError + "; --headless runs without one");
        return nullptr;
    }

    GLFWwindow* handle = nullptr;
    const Attempt* used = nullptr;
    const auto create = [&](bool multisample) {
        for (const Attempt& attempt : kAttempts) {
            if (attempt.samples > 0 && !multisample) continue;
            handle = TryCreate(config, attempt);
            if (handle) {
                used = &attempt;
                return;
            }
        }
    };
#ifdef __EMSCRIPTEN__
    // A canvas keeps the attributes of its first context, so the browser asks before it
    // makes one rather than trying again without multisampling.
    const bool softwareFirst =
        config.samples == Config::kAutoSamples && WebCanvas::SoftwareRenderer();
    if (softwareFirst) Log::Info("window: software rasteriser, so no multisampling");
    create(config.samples != 0 && !softwareFirst);
#else
    create(config.samples != 0);
#endif
    if (handle && used->samples > 0 && config.samples == Config::kAutoSamples &&
        IsSoftwareRasteriser(handle)) {
        // Multisampling doubles a software rasteriser's frame time; the shaders already
        // smooth lines and text, so only the cube edges lose it.
        Log::Info("window: software rasteriser, so no multisampling");
        glfwMakeContextCurrent(nullptr);
        glfwDestroyWindow(handle);
        handle = nullptr;
        create(false);
    }
    g_collecting = false;
    if (!handle) {
        Log::Error("cannot create an OpenGL ES 3.0 context: " + g_lastError);
        glfwTerminate();
        return nullptr;
    }

    glfwMakeContextCurrent(handle);
    glfwSwapInterval(config.vsync ? 1 : 0);
#ifndef __EMSCRIPTEN__
    SetWindowIcon(handle);
#endif
    g_open = true;
    std::unique_ptr<GlfwWindow> window(new GlfwWindow(handle));
    // The driver's limits on what it draws into: a larger drawable would fail to draw, or
    // take gigabytes before it did.
    GLint viewport[2] = {0, 0};
    GLint renderbuffer = 0;
    glGetIntegerv(GL_MAX_VIEWPORT_DIMS, viewport);
    glGetIntegerv(GL_MAX_RENDERBUFFER_SIZE, &renderbuffer);
    GLint most = std::min(viewport[0], viewport[1]);
    if (renderbuffer > 0) most = most > 0 ? std::min(most, renderbuffer) : renderbuffer;
    window->limits_ = {config.maxSide, std::max(0, most)};
    const int side = config.maxSide > 0 && most > 0 ? std::min(config.maxSide, most)
                                                    : std::max(config.maxSide, most);
    if (side > 0) glfwSetWindowSizeLimits(handle, GLFW_DONT_CARE, GLFW_DONT_CARE, side, side);
    window->Fit();
    Log::Info("window " + std::to_string(window->window_.x) + "x" +
              std::to_string(window->window_.y) + ", OpenGL ES " +
              std::to_string(glfwGetWindowAttrib(handle, GLFW_CONTEXT_VERSION_MAJOR)) + "." +
              std::to_string(glfwGetWindowAttrib(handle, GLFW_CONTEXT_VERSION_MINOR)) + " (" +
              used->name + ")");
    return window;
}

GlfwWindow::GlfwWindow(GLFWwindow* handle) : handle_(handle) {
    buttons_.reserve(kMaxButtons);
    glfwSetWindowUserPointer(handle_, this);
    glfwSetFramebufferSizeCallback(handle_, OnFramebufferSize);
    glfwSetWindowSizeCallback(handle_, OnWindowSize);
    glfwSetKeyCallback(handle_, OnKey);
    glfwSetWindowIconifyCallback(handle_, OnIconify);
#ifdef __EMSCRIPTEN__
    // The page's own touch and mouse events; window and framebuffer are both the canvas's
    // backing pixels there.
    WebPointer::Attach([this](bool down, glm::vec2 px) {
        if (buttons_.size() < kMaxButtons) buttons_.push_back({down, px});
    });
    PollEvents();
#else
    glfwSetCursorPosCallback(handle_, OnCursor);
    glfwSetMouseButtonCallback(handle_, OnMouseButton);

    int w = 0, h = 0;
    glfwGetWindowSize(handle_, &w, &h);
    OnWindowSize(handle_, w, h);
    glfwGetFramebufferSize(handle_, &w, &h);
    OnFramebufferSize(handle_, w, h);
#endif
}

GlfwWindow::~GlfwWindow() {
    glfwMakeContextCurrent(nullptr);
    glfwDestroyWindow(handle_);
    glfwTerminate();
    glfwSetErrorCallback(nullptr);
    g_open = false;
}

void GlfwWindow::PollEvents() {
    glfwPollEvents();
#ifndef __EMSCRIPTEN__
    PollGamepad();
#endif
#ifdef __EMSCRIPTEN__
    // The page lays the canvas out; its backing store follows here, before the frame.
    const glm::ivec2 size = WebCanvas::Fit();
    if (size != framebuffer_) {
        OnWindowSize(handle_, size.x, size.y);
        OnFramebufferSize(handle_, size.x, size.y);
    }
#endif
}

void GlfwWindow::SwapBuffers() {
    glfwSwapBuffers(handle_);
}

bool GlfwWindow::closeRequested() const {
    return glfwWindowShouldClose(handle_) != 0;
}

void GlfwWindow::PollPointer(std::vector<PointerButton>& out) {
    out.clear();
    out.swap(buttons_);
}

void GlfwWindow::OnFramebufferSize(GLFWwindow* w, int width, int height) {
    // A minimised window reports 0 x 0; the game keeps laying out for the last real size.
    if (width <= 0 || height <= 0) return;
    GlfwWindow& self = *Owner(w);
    const glm::ivec2 before = self.framebuffer_;
    self.framebuffer_ = {width, height};
    self.Fit();
    if (self.framebuffer_ != before) RunLoop::Post({LifeEvent::Resized, self.framebuffer_});
}

void GlfwWindow::OnWindowSize(GLFWwindow* w, int width, int height) {
    if (width <= 0 || height <= 0) return;
    Owner(w)->window_ = {width, height};
    Owner(w)->Fit();
}

void GlfwWindow::Fit() {
    const glm::ivec2 fit = limits_.WindowFor(window_, framebuffer_);
    if (fit != window_) {
        if (!reportedFit_) {
            Log::Info("window: " + std::to_string(window_.x) + "x" + std::to_string(window_.y) +
                      " is larger than a window can be here; sized back to " +
                      std::to_string(fit.x) + "x" + std::to_string(fit.y));
            reportedFit_ = true;
        }
        glfwSetWindowSize(handle_, fit.x, fit.y);
        window_ = fit;
    }
    // Until the smaller size arrives the game draws and lays out for what it asked for.
    framebuffer_ = limits_.FramebufferFor(framebuffer_);
    // The game lays out for its portrait view, not for the whole window.
    if (framebuffer_.x > 0 && framebuffer_.y > 0) App::SetScreen(Letterbox::Fit(framebuffer_).size);
}

void GlfwWindow::OnIconify(GLFWwindow*, int iconified) {
    RunLoop::Post({iconified ? LifeEvent::Iconified : LifeEvent::Restored, {}});
}

void GlfwWindow::OnKey(GLFWwindow*, int key, int, int action, int mods) {
    // Key repeat would read as many back presses; a phone's back key gives one.
    if (key == GLFW_KEY_ESCAPE && action == GLFW_PRESS) Input::QueueBack();
    if (action != GLFW_PRESS && action != GLFW_REPEAT) return;
    // Held arrows and Tab walk on, as they do in any list; a held Enter presses only once.
    const bool repeat = action == GLFW_REPEAT;
    switch (key) {
        case GLFW_KEY_UP:
            Input::QueueNav(NavKey::Up);
            break;
        case GLFW_KEY_DOWN:
            Input::QueueNav(NavKey::Down);
            break;
        case GLFW_KEY_LEFT:
            Input::QueueNav(NavKey::Left);
            break;
        case GLFW_KEY_RIGHT:
            Input::QueueNav(NavKey::Right);
            break;
        case GLFW_KEY_TAB:
            Input::QueueNav((mods & GLFW_MOD_SHIFT) ? NavKey::Previous : NavKey::Next);
            break;
        case GLFW_KEY_ENTER:
        case GLFW_KEY_KP_ENTER:
        case GLFW_KEY_SPACE:
            // Alt+Enter belongs to the window, not the game.
            if (!repeat && !(mods & GLFW_MOD_ALT)) Input::QueueNav(NavKey::Press);
            break;
        case GLFW_KEY_P:
            if (!repeat) Input::QueueNav(NavKey::Pause);
            break;
        default:
            break;
    }
}

#ifndef __EMSCRIPTEN__
void GlfwWindow::PollGamepad() {
    // The first pad with a standard mapping plays; the others wait their turn.
    for (int jid = GLFW_JOYSTICK_1; jid <= GLFW_JOYSTICK_LAST; ++jid) {
        GLFWgamepadstate pad;
        if (!glfwJoystickIsGamepad(jid) || !glfwGetGamepadState(jid, &pad)) continue;
        GamepadState state;
        std::copy(std::begin(pad.buttons), std::end(pad.buttons), state.buttons.begin());
        std::copy(std::begin(pad.axes), std::end(pad.axes), state.axes.begin());
        gamepad_.Deliver(state, glfwGetTime());
        return;
    }
    gamepad_.Release();
}
#endif

void GlfwWindow::OnCursor(GLFWwindow* w, double x, double y) {
    const glm::vec2 p{static_cast<float>(x), static_cast<float>(y)};
    Owner(w)->cursor_ = p;
    Input::SetPointerPosition(p);
}

void GlfwWindow::OnMouseButton(GLFWwindow* w, int button, int action, int) {
    // The left button stands in for the one finger the game is played with.
    if (button != GLFW_MOUSE_BUTTON_LEFT) return;
    if (action != GLFW_PRESS && action != GLFW_RELEASE) return;
    // The press belongs where the pointer was when it came, not where it is by the time a
    // slow frame handles it: on X11 glfwGetCursorPos asks the server for the pointer now,
    // so a tap followed quickly by a move elsewhere would land at the second place. Only a
    // press before any motion event has nothing better to go on.
    GlfwWindow& self = *Owner(w);
    if (!self.cursor_) {
        double x = 0.0, y = 0.0;
        glfwGetCursorPos(w, &x, &y);
        self.cursor_ = glm::vec2(static_cast<float>(x), static_cast<float>(y));
    }
    const glm::vec2 p = *self.cursor_;
    Input::SetPointerPosition(p);
    // Bounded so a frame loop that stops draining cannot grow the list for ever.
    std::vector<PointerButton>& buttons = self.buttons_;
    if (buttons.size() < kMaxButtons) buttons.push_back({action == GLFW_PRESS, p});
}

}  // namespace engine
