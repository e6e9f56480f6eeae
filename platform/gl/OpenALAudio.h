// The desktop sound device: OpenAL Soft on the default output, one AL source per voice.
#pragma once

#include <AL/al.h>
#include <AL/alc.h>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/audio/AudioDevice.h"

namespace engine {

class OpenALAudio final : public AudioDevice {
  public:
    // Null when there is no output device or it refuses a context (no line is logged:
    // the caller says once that the game runs silent).
    static std::unique_ptr<OpenALAudio> Open();
    // Stops every voice, deletes the sources and buffers, releases the context and device.
    ~OpenALAudio() override;
    OpenALAudio(const OpenALAudio&) = delete;
    OpenALAudio& operator=(const OpenALAudio&) = delete;

    // -1 when the device has no source left to give (logged once).
    int CreateVoice() override;
    void DestroyVoice(int voice) override;
    void Play(int voice, const AudioClip& clip, bool loop, float volume) override;
    void Stop(int voice) override;
    void SetVolume(int voice, float volume) override;
    void SetLoop(int voice, bool loop) override;
    bool IsPlaying(int voice) const override;
    // The listener's gain: the one switch every OpenAL (the browser's too) has for all of
    // the output at once.
    void SetSuspended(bool suspended) override;

    std::size_t cachedBufferCount() const { return buffers_.size(); }

  private:
    struct Voice {
        ALuint source = 0;
        ALuint buffer = 0;  // attached buffer, 0 when none
        bool alive = false;
    };
    // A clip's samples uploaded once. Clips are keyed by address; the shape of the data
    // is kept too so a new clip that reuses a freed clip's address gets its own upload.
    struct Buffer {
        ALuint buffer = 0;
        const int16_t* samples = nullptr;
        std::size_t count = 0;
        int sampleRate = 0;
        int channels = 0;
    };

    OpenALAudio(ALCdevice* device, ALCcontext* context);
    Voice* Find(int voice);
    const Voice* Find(int voice) const;
    // The clip's buffer, uploading it on first use; 0 when the clip cannot be played.
    ALuint BufferFor(const AudioClip& clip);
    void Detach(ALuint buffer);

    ALCdevice* device_;
    ALCcontext* context_;
    std::vector<Voice> voices_;
    std::vector<int> freeVoices_;
    std::unordered_map<const AudioClip*, Buffer> buffers_;
    bool reportedNoSource_ = false;
};

}  // namespace engine
