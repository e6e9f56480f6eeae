// A run in a window: GLFW window and ES 3.0 renderer, OpenAL sound when there is a
// device, real frame times. Each frame is one call, so a browser can drive it too.
#pragma once

#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/CommandLine.h"
#include "platform/Scene.h"

namespace engine {
class GlfwWindow;
class GlRenderer;
class OpenALAudio;
class PointerRouter;
struct PointerButton;
}  // namespace engine

namespace game {

class TraceWriter;

class DesktopRun {
  public:
    using Clock = std::chrono::steady_clock;

    // The longest frame time the game is shown (s): a stall (a dragged window, a
    // debugger) must not jump the timer and the motions forward.
    static constexpr double kMaxFrameSeconds = 0.1;

    // `started`: when the process began, for the first-frame time in the log.
    DesktopRun(const CommandLine::Options& options, Clock::time_point started);
    ~DesktopRun();
    DesktopRun(const DesktopRun&) = delete;
    DesktopRun& operator=(const DesktopRun&) = delete;

    // False (after an error line) when there is no window to run in.
    bool Start();
    // Polls events, runs the scene for the real time since the last frame, draws and
    // presents. False once the run is over (window closed, quit, frame limit).
    bool RunOneFrame();
    // Between frames on desktop: sleeps what is left of the target frame time when
    // nothing else (vsync) has taken it. A browser build paces by its own callback.
    void WaitForNextFrame();
    // Saves progress, writes the screenshot, then tears down scene, audio and window in
    // that order; returns the exit code. Idempotent.
    int Finish();
    // Whether a press (finger or button) is down and not yet released.
    bool pointerHeld() const;

  private:
    bool Capture();
    // Presses and releases since the last frame, and the drag of a held press, become
    // pointer events on widgets and colliders.
    void RoutePointer();

    CommandLine::Options options_;
    Clock::time_point started_;
    // Start-up phases, for the first-frame log line.
    Clock::time_point windowOpenAt_;
    Clock::time_point sceneBuiltAt_;
    Clock::time_point firstRenderAt_;

    std::unique_ptr<engine::GlfwWindow> window_;
    std::unique_ptr<engine::GlRenderer> renderer_;
    std::unique_ptr<engine::OpenALAudio> audio_;
    std::unique_ptr<engine::Scene> scene_;
    std::unique_ptr<engine::PointerRouter> router_;
    std::unique_ptr<TraceWriter> trace_;  // only with --trace

    std::vector<engine::PointerButton> buttons_;
    std::optional<Clock::time_point> lastFrame_;
    std::optional<Clock::time_point> nextFrame_;  // pacing deadline
    uint64_t frames_ = 0;
    double renderSeconds_ = 0.0;  // spent in the renderer's calls, all frames
    double renderMaxSeconds_ = 0.0;
    bool captured_ = false;
    bool captureFailed_ = false;
};

}  // namespace game
