// The run loop's headless backend: no window and no sound, one fixed step per frame as
// fast as the machine allows, and a presenter that shows nothing.
#pragma once

#include "engine/audio/RecordingAudio.h"
#include "engine/run/RunLoop.h"
#include "platform/headless/HeadlessDriver.h"

namespace engine {

class HeadlessBackend : public RunBackend {
  public:
    // Installs the silent device for as long as the backend lives.
    HeadlessBackend();
    ~HeadlessBackend() override;
    HeadlessBackend(const HeadlessBackend&) = delete;
    HeadlessBackend& operator=(const HeadlessBackend&) = delete;

    // Taps come from the run's own player, straight to the router or the input queue.
    void PollEvents(PointerRouter&) override {}
    // The step is fixed, not measured.
    double FrameSeconds() override { return HeadlessDriver::kStep; }
    void Present(Scene&, bool) override {}

    RecordingAudio& audio() { return audio_; }

  private:
    RecordingAudio audio_;
};

}  // namespace engine
