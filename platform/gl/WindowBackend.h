// The run loop's window backend: a GLFW window with the ES 3.0 renderer and OpenAL sound
// when there is a device, real frame times, and pacing between frames. The browser build
// runs the same backend on Emscripten's GLFW.
#pragma once

#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/run/RunLoop.h"
#include "engine/ui/Letterbox.h"
#include "platform/gl/GlfwWindow.h"

namespace engine {

class GlRenderer;
class OpenALAudio;

class WindowBackend : public RunBackend {
  public:
    using Clock = std::chrono::steady_clock;

    // The longest frame time the game is shown (s): a stall (a dragged window, a
    // debugger) must not jump the timer and the motions forward.
    static constexpr double kMaxFrameSeconds = 0.1;

    // Null (after an error line) when there is no window to run in. Sound is installed as
    // the audio device when a device opens.
    static std::unique_ptr<WindowBackend> Open(const GlfwWindow::Config& config);
    // Takes the sound device away before closing it, then the renderer, then the window.
    ~WindowBackend() override;

    void PollEvents(PointerRouter& router) override;
    double FrameSeconds() override;
    void Present(Scene& scene, bool last) override;
    // Sleeps what is left of the target frame time when nothing else (vsync) has taken
    // it. A browser paces by its own callback and never calls this.
    void WaitForNextFrame() override;
    bool closeRequested() const override;

    // The last frame presented is written to `path` as a PNG (read before the swap).
    void CaptureLastFrameTo(std::string path) { capturePath_ = std::move(path); }
    // Draws the scene as it stands and writes it, when the run ended between frames (the
    // window closed) before any last frame was captured.
    void CaptureIfMissed(Scene& scene);
    // Whether writing the screenshot failed.
    bool captureFailed() const { return captureFailed_; }
    // The "render:" figures line of the frames presented so far.
    void LogRenderFigures() const;

    GlfwWindow& window() { return *window_; }
    // Window pixels per framebuffer pixel, for what is traced in window coordinates.
    glm::vec2 windowPerFramebufferPixel() const;
    // Where the game's view sits in the framebuffer now.
    Letterbox letterbox() const { return Letterbox::Fit(window_->framebufferSize()); }
    // When the window and its renderer were ready (before sound), and when the first frame
    // began drawing: phases of the start-up log line.
    Clock::time_point openedAt() const { return openedAt_; }
    Clock::time_point firstPresentAt() const { return firstPresentAt_; }

  private:
    WindowBackend() = default;
    void Capture();

    std::unique_ptr<GlfwWindow> window_;
    std::unique_ptr<GlRenderer> renderer_;
    std::unique_ptr<OpenALAudio> audio_;
    std::vector<PointerButton> buttons_;
    std::optional<Clock::time_point> lastFrame_;
    std::optional<Clock::time_point> nextFrame_;  // pacing deadline
    Clock::time_point openedAt_;
    Clock::time_point firstPresentAt_;
    uint64_t presented_ = 0;
    double renderSeconds_ = 0.0;  // spent in the renderer's calls, all frames
    double renderMaxSeconds_ = 0.0;
    std::string capturePath_;
    bool captured_ = false;
    bool captureFailed_ = false;
};

}  // namespace engine
