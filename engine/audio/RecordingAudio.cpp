// Silent, recording audio device; a voice counts as playing for its clip's length.
#include "engine/audio/RecordingAudio.h"

#include "engine/tasks/Time.h"

namespace engine {

namespace {
// Stands in for a sound output by keeping voice states and a log of plays, with the clock deciding
// when a sound is over. Current falls back to this built-in device while none is installed. A
// voice number is an index into voices_, and calls with a number outside it do nothing.
RecordingAudio& BuiltIn() {
    static RecordingAudio device;
    return device;
}
AudioDevice* g_current = nullptr;
}  // namespace

AudioDevice& AudioDevice::Current() {
    return g_current ? *g_current : BuiltIn();
}
void AudioDevice::Install(AudioDevice* device) {
    // Only the pointer is kept: the caller owns the device and must keep it alive while installed.
    g_current = device;
}

int RecordingAudio::CreateVoice() {
    voices_.push_back(Voice{.alive = true});
    return static_cast<int>(voices_.size()) - 1;
}

void RecordingAudio::DestroyVoice(int voice) {
    // The slot is reset, not erased, so the other voices keep their numbers.
    if (voice >= 0 && voice < static_cast<int>(voices_.size())) voices_[voice] = Voice{};
}

void RecordingAudio::Play(int voice, const AudioClip& clip, bool loop, float volume) {
    if (voice < 0 || voice >= static_cast<int>(voices_.size())) return;
    Voice& v = voices_[voice];
    v.playing = true;
    v.loop = loop;
    v.volume = volume;
    v.startedAt = Time::realtimeSinceStartup();
    v.length = clip.lengthSeconds();
    plays_.push_back({voice, clip.name, v.startedAt, volume, loop});
}

void RecordingAudio::Stop(int voice) {
    if (voice >= 0 && voice < static_cast<int>(voices_.size())) voices_[voice].playing = false;
}

void RecordingAudio::SetVolume(int voice, float volume) {
    if (voice >= 0 && voice < static_cast<int>(voices_.size())) voices_[voice].volume = volume;
}

void RecordingAudio::SetLoop(int voice, bool loop) {
    if (voice >= 0 && voice < static_cast<int>(voices_.size())) voices_[voice].loop = loop;
}

bool RecordingAudio::IsPlaying(int voice) const {
    if (voice < 0 || voice >= static_cast<int>(voices_.size())) return false;
    const Voice& v = voices_[voice];
    if (!v.playing) return false;
    // A two-second clip started at 10.0 plays at 11.9 but no longer at 12.0; a looping one plays
    // until stopped.
    return v.loop || Time::realtimeSinceStartup() - v.startedAt < v.length;
}

float RecordingAudio::VolumeOf(int voice) const {
    return voice >= 0 && voice < static_cast<int>(voices_.size()) ? voices_[voice].volume : 0.f;
}

}  // namespace engine
