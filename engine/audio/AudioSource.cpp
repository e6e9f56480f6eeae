// AudioSource on the current audio device; the voice lives as long as the source.
#include "engine/audio/AudioSource.h"

#include <algorithm>

#include "engine/audio/AudioDevice.h"

namespace engine {

// Passes a node's sound requests to the device taken in Awake, where the voice is made. The voice
// returns to that same device, even if another was installed since, so the device must outlive the
// source.
AudioSource::~AudioSource() {
    if (voice_ >= 0) device_->DestroyVoice(voice_);
}

void AudioSource::Awake() {
    device_ = &AudioDevice::Current();
    voice_ = device_->CreateVoice();
    if (playOnAwake) Play();
}

void AudioSource::SetLoop(bool loop) {
    // Kept even without a voice, so a setting made before Awake reaches the device with Play.
    loop_ = loop;
    if (voice_ >= 0) device_->SetLoop(voice_, loop);
}

void AudioSource::SetVolume(float volume) {
    volume_ = std::clamp(volume, 0.f, 1.f);
    if (voice_ >= 0) device_->SetVolume(voice_, volume_);
}

void AudioSource::Play() {
    if (voice_ < 0 || !clip) return;
    device_->Play(voice_, *clip, loop_, volume_);
}

void AudioSource::Stop() {
    if (voice_ >= 0) device_->Stop(voice_);
}

bool AudioSource::isPlaying() const {
    return voice_ >= 0 && device_->IsPlaying(voice_);
}

}  // namespace engine
