// The sound output behind AudioSource: one voice per source. The current device
// is a silent recording one until a backend installs a real device.
#pragma once

#include "engine/audio/AudioClip.h"

namespace engine {

class AudioDevice {
  public:
    virtual ~AudioDevice() = default;

    virtual int CreateVoice() = 0;
    virtual void DestroyVoice(int voice) = 0;
    // Plays the clip from its start; a voice that is playing restarts.
    virtual void Play(int voice, const AudioClip& clip, bool loop, float volume) = 0;
    virtual void Stop(int voice) = 0;
    virtual void SetVolume(int voice, float volume) = 0;
    virtual void SetLoop(int voice, bool loop) = 0;
    virtual bool IsPlaying(int voice) const = 0;
    // Silences the whole output while the app is out of sight (voices keep their state and
    // go on where they are when it is lifted).
    virtual void SetSuspended(bool suspended) = 0;

    static AudioDevice& Current();
    // nullptr restores the built-in silent device.
    static void Install(AudioDevice* device);
};

}  // namespace engine
