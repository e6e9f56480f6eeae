// A run without window or sound: the real scene on the null backends, one fixed
// 1/60 s step per frame, as fast as the machine allows.
#pragma once

#include <cstdint>
#include <memory>

#include "app/CommandLine.h"
#include "platform/RecordingAudio.h"
#include "platform/Scene.h"

namespace game {

class HeadlessRun {
  public:
    static constexpr int kDefaultFrames = 600;

    explicit HeadlessRun(const CommandLine::Options& options);
    ~HeadlessRun();
    HeadlessRun(const HeadlessRun&) = delete;
    HeadlessRun& operator=(const HeadlessRun&) = delete;

    // One whole frame; false once the run is over (frame limit or quit).
    bool RunOneFrame();
    // Headless frames follow each other at once: the step is fixed, not measured.
    void WaitForNextFrame() {}
    // Saves progress and tears down scene then audio; returns the exit code. Idempotent.
    int Finish();

    uint64_t frames() const { return frames_; }

  private:
    engine::RecordingAudio audio_;
    std::unique_ptr<engine::Scene> scene_;
    uint64_t frameLimit_;
    uint64_t frames_ = 0;
};

}  // namespace game
