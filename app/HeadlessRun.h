// A run without window or sound: the run loop on the headless backend, one fixed
// 1/60 s step per frame, as fast as the machine allows. With --autoplay the built-in
// player plays levels through the tile taps; the run ends with one JSON line of figures.
#pragma once

#include <chrono>
#include <cstdint>
#include <optional>

#include "app/CommandLine.h"
#include "app/RunFigures.h"
#include "app/ScreenAutoplay.h"
#include "engine/run/RunLoop.h"
#include "platform/headless/HeadlessBackend.h"

namespace game {

class HeadlessRun {
  public:
    static constexpr int kDefaultFrames = 600;

    explicit HeadlessRun(const CommandLine::Options& options);
    ~HeadlessRun();
    HeadlessRun(const HeadlessRun&) = delete;
    HeadlessRun& operator=(const HeadlessRun&) = delete;

    // One whole frame; false once the run is over (frame limit, levels played, or quit).
    bool RunOneFrame();
    // Headless frames follow each other at once: the step is fixed, not measured.
    void WaitForNextFrame() { loop_->WaitForNextFrame(); }
    // Saves progress, prints the figures and tears down scene then audio; returns the
    // exit code. Idempotent.
    int Finish();
    // The run was ended by a signal before it was over: Finish says so and exits 0, since
    // stopping was asked for, not a failure (a failed final save still fails the run).
    void Interrupt() { interrupted_ = true; }

    uint64_t frames() const { return figures_.frames(); }
    const RunFigures& figures() const { return figures_; }

  private:
    engine::RunDesc Describe();
    // Before the scene's frame: the player's taps; false when the run is over.
    bool BeforeFrame();
    // After it: the frame's figures and the watchdog; false when the run is over.
    bool AfterFrame();
    // The figures of a level the player finished.
    void OnLevelEnd(bool won);
    // Fails the run when nothing the player sees has changed for kStuckAfter seconds:
    // taps that have no effect, or a board the player finds nothing to tap on.
    void Watch();

    CommandLine::Options options_;
    engine::HeadlessBackend backend_;
    std::optional<engine::RunLoop> loop_;  // torn down before the backend
    std::optional<ScreenAutoplay> player_;
    RunFigures figures_;
    uint64_t frameLimit_;
    bool finished_ = false;
    bool stuck_ = false;  // the watchdog ended the run
    bool interrupted_ = false;
    int exitCode_ = 0;

    // The frame being measured.
    bool wasInPlay_ = false;
    uint64_t allocationsBefore_ = 0;
    std::chrono::steady_clock::time_point frameStart_;

    // What the watchdog compares from frame to frame.
    struct Progress {
        int state = -1;
        bool paused = false;
        bool fading = false;
        int level = 0;
        int removed = 0;
        int reshuffles = 0;
        int selected = -1;  // cell index of the first selected tile, -1 for none
        int levelsPlayed = 0;
        bool operator==(const Progress&) const = default;
    };
    Progress progress_;
    double progressAt_ = 0.0;  // s of real time
};

}  // namespace game
