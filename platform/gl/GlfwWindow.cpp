// GLFW window and ES 3.0 context creation with fallbacks, event translation, fullscreen and
// the window's size limits.
#include "platform/gl/GlfwWindow.h"

#include "engine/ui/Letterbox.h"

#define GLFW_INCLUDE_NONE
#include <GLES3/gl3.h>
#include <GLFW/glfw3.h>

#include <algorithm>
#include <cassert>
#include <cmath>
#include <iterator>
#include <optional>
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
#include "engine/assets/PictureDecoder.h"
#include "engine/assets/ReadAsset.h"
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

GLFWwindow* TryCreate(const GlfwWindow::Config& config, glm::ivec2 size, const Attempt& attempt) {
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
    // Shown once placed, so a remembered window never flashes up where it was not.
    glfwWindowHint(GLFW_VISIBLE, GLFW_FALSE);
    // Fullscreen stays up when another monitor's window takes the focus: a player looking
    // up something beside the board should not find the game minimised.
    glfwWindowHint(GLFW_AUTO_ICONIFY, GLFW_FALSE);
    // The launcher entry's StartupWMClass: docks and task bars match the window to it.
    glfwWindowHintString(GLFW_X11_CLASS_NAME, "app.critterlink.game");
    glfwWindowHintString(GLFW_X11_INSTANCE_NAME, "critter-link");
#endif
    return glfwCreateWindow(size.x, size.y, config.title.c_str(), nullptr, nullptr);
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
// window only looks plainer, so a missing file is noted rather than ending the game; one that
// is there but damaged or changed ends it as any other asset does.
void SetWindowIcon(GLFWwindow* w) {
    constexpr int kSizes[] = {16, 32, 48, 64, 128};
    const std::string dir = Resources::root() + "/app-icon/";
    std::vector<Texture> pictures;
    for (int size : kSizes) {
        const std::string path = dir + std::to_string(size) + ".png";
        // An icon is a few kilobytes.
        const FileBytes file = ReadAsset(path, 1u << 20);
        if (file.status == FileBytes::Status::Failed) {
            Log::Error("cannot read icon " + file.error);
            Resources::MarkBroken(path);
        }
        if (!file.ok()) continue;
        std::string error;
        if (std::optional<Texture> tex = PictureDecoder::Decode(file.bytes, error)) {
            pictures.push_back(std::move(*tex));
        }
    }
    if (pictures.empty()) {
        Log::Info("window: no icon in " + dir);
        return;
    }
    std::vector<GLFWimage> images;
    for (Texture& tex : pictures) images.push_back({tex.width, tex.height, tex.rgba.data()});
    glfwSetWindowIcon(w, static_cast<int>(images.size()), images.data());
}
#endif

#ifndef __EMSCRIPTEN__
// The connected monitors' work areas (the desktop less its panels and docks).
std::vector<WindowGeometry::Rect> WorkAreas() {
    std::vector<WindowGeometry::Rect> areas;
    int count = 0;
    GLFWmonitor** monitors = glfwGetMonitors(&count);
    for (int i = 0; i < count; ++i) {
        WindowGeometry::Rect r;
        glfwGetMonitorWorkarea(monitors[i], &r.position.x, &r.position.y, &r.size.x, &r.size.y);
        if (r.size.x > 0 && r.size.y > 0) areas.push_back(r);
    }
    return areas;
}

// The monitor most of `r` is on; the primary one when it is on none.
GLFWmonitor* MonitorUnder(const WindowGeometry::Rect& r) {
    int count = 0;
    GLFWmonitor** monitors = glfwGetMonitors(&count);
    GLFWmonitor* best = glfwGetPrimaryMonitor();
    long bestArea = 0;
    for (int i = 0; i < count; ++i) {
        const GLFWvidmode* mode = glfwGetVideoMode(monitors[i]);
        if (!mode) continue;
        glm::ivec2 at{0};
        glfwGetMonitorPos(monitors[i], &at.x, &at.y);
        const glm::ivec2 lo = glm::max(at, r.position);
        const glm::ivec2 hi =
            glm::min(at + glm::ivec2(mode->width, mode->height), r.position + r.size);
        const long area = hi.x > lo.x && hi.y > lo.y ? long(hi.x - lo.x) * (hi.y - lo.y) : 0;
        if (area > bestArea) {
            bestArea = area;
            best = monitors[i];
        }
    }
    return best;
}

// The first window's size: on a desktop scaled to 200 % the phone-sized default would be
// physically half as large as meant, so it grows by the primary monitor's content scale
// (where a new window opens), then shrinks, shape kept, to fit that monitor's work area.
glm::ivec2 ScaledToMonitor(glm::ivec2 size) {
    GLFWmonitor* monitor = glfwGetPrimaryMonitor();
    if (!monitor) return size;
    float sx = 1.f, sy = 1.f;
    glfwGetMonitorContentScale(monitor, &sx, &sy);
    glm::vec2 scaled = glm::vec2(size) * std::max(1.f, std::max(sx, sy));
    int ax = 0, ay = 0, aw = 0, ah = 0;
    glfwGetMonitorWorkarea(monitor, &ax, &ay, &aw, &ah);
    if (aw > 0 && ah > 0) {
        scaled *=
            std::min({1.f, static_cast<float>(aw) / scaled.x, static_cast<float>(ah) / scaled.y});
    }
    return glm::ivec2(glm::floor(scaled));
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

    glm::ivec2 size{config.width, config.height};
#ifndef __EMSCRIPTEN__
    std::optional<WindowGeometry> remembered;
    if (!config.geometryPath.empty()) remembered = WindowGeometry::Load(config.geometryPath);
    if (remembered && !remembered->FitsOneOf(WorkAreas())) {
        const WindowGeometry::Rect& r = remembered->windowed;
        Log::Info("window: the remembered " + std::to_string(r.size.x) + "x" +
                  std::to_string(r.size.y) + " at " + std::to_string(r.position.x) + "," +
                  std::to_string(r.position.y) + " fits no connected monitor now; not used");
        remembered.reset();
    }
    if (remembered) {
        size = remembered->windowed.size;
    } else if (config.scaleToMonitor) {
        size = ScaledToMonitor(size);
    }
#endif
    size = glm::max(size, config.minSize);

    GLFWwindow* handle = nullptr;
    const Attempt* used = nullptr;
    const auto create = [&](bool multisample) {
        for (const Attempt& attempt : kAttempts) {
            if (attempt.samples > 0 && !multisample) continue;
            handle = TryCreate(config, size, attempt);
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
    std::unique_ptr<GlfwWindow> window(new GlfwWindow(handle, config));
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
    const auto limit = [](int side) { return side > 0 ? side : GLFW_DONT_CARE; };
    glfwSetWindowSizeLimits(handle, limit(config.minSize.x), limit(config.minSize.y), limit(side),
                            limit(side));
    window->Fit();
#ifndef __EMSCRIPTEN__
    if (remembered) {
        glfwSetWindowPos(handle, remembered->windowed.position.x, remembered->windowed.position.y);
    }
    glfwShowWindow(handle);
    if (config.fullscreen || (remembered && remembered->fullscreen)) window->SetFullscreen(true);
#endif
    Log::Info("window " + std::to_string(window->window_.x) + "x" +
              std::to_string(window->window_.y) + ", OpenGL ES " +
              std::to_string(glfwGetWindowAttrib(handle, GLFW_CONTEXT_VERSION_MAJOR)) + "." +
              std::to_string(glfwGetWindowAttrib(handle, GLFW_CONTEXT_VERSION_MINOR)) + " (" +
              used->name + ")");
    return window;
}

GlfwWindow::GlfwWindow(GLFWwindow* handle, const Config& config)
    : handle_(handle), minSize_(config.minSize), geometryPath_(config.geometryPath) {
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
    if (!geometryPath_.empty()) Geometry().Save(geometryPath_);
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
    const glm::ivec2 most = limits_.WindowFor(window_, framebuffer_);
    // A window manager keeps to the size limits itself; without one (or with one that
    // ignores them) the game sizes the window back.
    const glm::ivec2 fit = fullscreen_ ? most : glm::max(most, minSize_);
    if (fit != window_) {
        const auto report = [&](bool& reported, const char* why) {
            if (reported) return;
            Log::Info("window: " + std::to_string(window_.x) + "x" + std::to_string(window_.y) +
                      why + std::to_string(fit.x) + "x" + std::to_string(fit.y));
            reported = true;
        };
        if (most != window_) {
            report(reportedFit_, " is larger than a window can be here; sized back to ");
        } else {
            report(reportedSmall_, " is smaller than every screen of the game fits; sized up to ");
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

void GlfwWindow::OnKey(GLFWwindow* w, int key, int, int action, int mods) {
    if (action != GLFW_PRESS && action != GLFW_REPEAT) return;
    // Held arrows and Tab walk on, as they do in any list; a held Enter presses only once, a
    // held Escape is one back press as a phone's back key gives, and a held F11 must not flip
    // fullscreen back and forth.
    const bool repeat = action == GLFW_REPEAT;
    const bool enter = key == GLFW_KEY_ENTER || key == GLFW_KEY_KP_ENTER;
    if (key == GLFW_KEY_F11 || (enter && (mods & GLFW_MOD_ALT) != 0)) {
        if (!repeat) {
            GlfwWindow& self = *Owner(w);
            self.SetFullscreen(!self.fullscreen_);
        }
        return;
    }
    switch (key) {
        case GLFW_KEY_ESCAPE:
            if (!repeat) Input::QueueBack();
            break;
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
            if (!repeat) Input::QueueNav(NavKey::Press);
            break;
        case GLFW_KEY_P:
            if (!repeat) Input::QueueNav(NavKey::Pause);
            break;
        default:
            break;
    }
}

void GlfwWindow::SetFullscreen(bool on) {
#ifdef __EMSCRIPTEN__
    (void)on;
#else
    if (on == fullscreen_) return;
    if (!on) {
        fullscreen_ = false;
        glfwSetWindowMonitor(handle_, nullptr, windowed_.position.x, windowed_.position.y,
                             windowed_.size.x, windowed_.size.y, 0);
        Log::Info("window: fullscreen left");
        return;
    }
    windowed_ = Geometry().windowed;
    GLFWmonitor* monitor = MonitorUnder(windowed_);
    const GLFWvidmode* mode = monitor ? glfwGetVideoMode(monitor) : nullptr;
    if (!mode) {
        Log::Info("window: no monitor to go fullscreen on");
        return;
    }
    fullscreen_ = true;
    glfwSetWindowMonitor(handle_, monitor, 0, 0, mode->width, mode->height, mode->refreshRate);
    const char* name = glfwGetMonitorName(monitor);
    Log::Info("window: fullscreen at " + std::to_string(mode->width) + "x" +
              std::to_string(mode->height) + " on " + (name ? name : "a monitor"));
#endif
}

WindowGeometry GlfwWindow::Geometry() const {
    WindowGeometry g;
    g.fullscreen = fullscreen_;
    if (fullscreen_) {
        g.windowed = windowed_;
    } else {
        // Asked of the window system: a resize the run ended before handling still counts.
        glfwGetWindowPos(handle_, &g.windowed.position.x, &g.windowed.position.y);
        glfwGetWindowSize(handle_, &g.windowed.size.x, &g.windowed.size.y);
        if (g.windowed.size.x <= 0 || g.windowed.size.y <= 0) g.windowed.size = window_;
    }
    return g;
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
