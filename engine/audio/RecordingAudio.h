// A silent audio device that remembers what was played, when (unscaled seconds)
// and how loud: the device of headless runs and tests, and the fallback when no
// sound device can be opened.
#pragma once

#include <string>
#include <vector>

#include "engine/audio/AudioDevice.h"

namespace engine {

class RecordingAudio : public AudioDevice {
  public:
    struct Play {
        int voice;
        std::string clip;
        double time;  // unscaled seconds since start-up
        float volume;
        bool loop;
    };

    // Room for a long level's sounds, so recording does not grow the list mid-level.
    RecordingAudio() { plays_.reserve(1024); }

    int CreateVoice() override;
    void DestroyVoice(int voice) override;
    void Play(int voice, const AudioClip& clip, bool loop, float volume) override;
    void Stop(int voice) override;
    void SetVolume(int voice, float volume) override;
    void SetLoop(int voice, bool loop) override;
    bool IsPlaying(int voice) const override;
    void SetSuspended(bool suspended) override { suspended_ = suspended; }
    bool suspended() const { return suspended_; }

    const std::vector<struct Play>& plays() const { return plays_; }
    void ClearPlays() { plays_.clear(); }
    float VolumeOf(int voice) const;

  private:
    struct Voice {
        bool alive = false;
        bool playing = false;
        bool loop = false;
        float volume = 1.f;
        double startedAt = 0.0;
        double length = 0.0;
    };
    std::vector<Voice> voices_;
    std::vector<struct Play> plays_;
    bool suspended_ = false;
};

}  // namespace engine
