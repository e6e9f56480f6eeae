// A run in a window: the run loop on the window backend (GLFW, ES 3.0, OpenAL when there
// is a device, real frame times). Each frame is one call, so a browser can drive it too.
// With --autoplay the built-in player plays in the window, through every screen, until
// --levels levels are over.
#pragma once

#include <chrono>
#include <functional>
#include <memory>
#include <optional>

#include "app/CommandLine.h"
#include "app/ScreenAutoplay.h"
#include "engine/run/RunLoop.h"

namespace engine {
class WindowBackend;
}  // namespace engine

namespace game {

class TraceWriter;

class DesktopRun {
  public:
    using Clock = std::chrono::steady_clock;

    // `started`: when the process began, for the first-frame time in the log.
    DesktopRun(const CommandLine::Options& options, Clock::time_point started);
    ~DesktopRun();
    DesktopRun(const DesktopRun&) = delete;
    DesktopRun& operator=(const DesktopRun&) = delete;

    // The page's or the caller's own handling of life-cycle events, after the run's.
    void OnEvent(std::function<void(const engine::RunEvent&)> handler) {
        onEvent_ = std::move(handler);
    }
    // False (after an error line) when there is no window to run in.
    bool Start() { return OpenWindow() && StartScene(); }
    // Start in two steps, for a caller that must not block between them (a browser page
    // hands each to a frame of its own): the window, its context and the sound device; then
    // the scene. StartScene is false when the --trace file cannot be opened.
    bool OpenWindow();
    bool StartScene();
    // One frame of the run loop. False once the run is over (window closed, quit, frame
    // limit).
    bool RunOneFrame();
    // Between frames on desktop: the backend's pacing. A browser paces by its own callback.
    void WaitForNextFrame();
    // Saves progress, writes the screenshot, then tears down scene, audio and window in
    // that order; returns the exit code, 1 when the screenshot or the trace could not be
    // written whole. Idempotent.
    int Finish();
    // Whether a press (finger or button) is down and not yet released.
    bool pointerHeld();

  private:
    engine::RunDesc Describe();
    void LogFirstFrame() const;
    // Puts up the second game's card when another running game owns the progress.
    void TellOfAnotherGame();

    CommandLine::Options options_;
    Clock::time_point started_;
    Clock::time_point sceneBuiltAt_;  // for the first-frame log line

    std::unique_ptr<engine::WindowBackend> backend_;
    std::optional<engine::RunLoop> loop_;   // torn down before the backend
    std::unique_ptr<TraceWriter> trace_;    // only with --trace
    std::optional<ScreenAutoplay> player_;  // only with --autoplay
    std::function<void(const engine::RunEvent&)> onEvent_;
    bool captureFailed_ = false;
    bool traceFailed_ = false;  // a write or the close of the --trace file failed
};

}  // namespace game
