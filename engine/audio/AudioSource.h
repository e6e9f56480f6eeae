// A sound source on a node: clip, loop flag and volume; Play restarts from the start.
#pragma once

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioDevice.h"
#include "engine/scene/Component.h"

namespace engine {

class AudioSource : public Component {
  public:
    ~AudioSource() override;

    const AudioClip* clip = nullptr;
    bool playOnAwake = false;

    bool loop() const { return loop_; }
    void SetLoop(bool loop);
    float volume() const { return volume_; }
    void SetVolume(float volume);

    void Play();
    void Stop();
    bool isPlaying() const;

  protected:
    void Awake() override;

  private:
    AudioDevice* device_ = nullptr;  // the device that made the voice
    int voice_ = -1;
    bool loop_ = false;
    float volume_ = 1.f;
};

}  // namespace engine
