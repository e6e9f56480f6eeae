// OpenAL Soft voices and per-clip buffers.
#include "platform/gl/OpenALAudio.h"

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <string>

#if !defined(__EMSCRIPTEN__)
#include <dlfcn.h>
#endif

#include "engine/services/Log.h"

namespace engine {
namespace {

#if !defined(__EMSCRIPTEN__)
// ALSA's error handler: source file, line, function, error number, printf-style message.
using AlsaErrorHandler = void (*)(const char*, int, const char*, int, const char*, ...);

void IgnoreAlsaError(const char*, int, const char*, int, const char*, ...) {}
#endif

// OpenAL Soft and ALSA print on stderr for every device they try and cannot open, and
// OpenAL Soft for every line of a damaged config file (raw bytes included): with no sound
// card a screenful around the game's own line. Both are hushed while the device is opened,
// unless the player asks OpenAL Soft for its log (ALSOFT_LOGLEVEL set, the way a sound
// problem is looked into): then both speak as they always do. Returns whether the log
// level was set here, to be taken back once OpenAL Soft has read it.
bool HushSoundLibraries() {
#if defined(__EMSCRIPTEN__)
    return false;
#else
    if (std::getenv("ALSOFT_LOGLEVEL")) return false;
    setenv("ALSOFT_LOGLEVEL", "0", 0);
    // The library OpenAL Soft loads for its ALSA output, loaded first to take its handler;
    // it stays loaded, so the handler does too. Without ALSA there is nothing to hush.
    if (void* alsa = dlopen("libasound.so.2", RTLD_NOW | RTLD_LOCAL)) {
        using SetHandler = int (*)(AlsaErrorHandler);
        if (auto set = reinterpret_cast<SetHandler>(dlsym(alsa, "snd_lib_error_set_handler"))) {
            set(IgnoreAlsaError);
        }
    }
    return true;
#endif
}

}  // namespace

std::unique_ptr<OpenALAudio> OpenALAudio::Open() {
    // OpenAL Soft reads its log level once, with the first device opened; the variable is
    // not left for the programs the game starts (the web-page opener).
    const bool hushed = HushSoundLibraries();
    ALCdevice* device = alcOpenDevice(nullptr);
    if (hushed) unsetenv("ALSOFT_LOGLEVEL");
    if (!device) return nullptr;
    ALCcontext* context = alcCreateContext(device, nullptr);
    if (!context) {
        alcCloseDevice(device);
        return nullptr;
    }
    if (!alcMakeContextCurrent(context)) {
        alcDestroyContext(context);
        alcCloseDevice(device);
        return nullptr;
    }
    const ALCchar* name = alcGetString(device, ALC_DEVICE_SPECIFIER);
    Log::Info(std::string("sound device: ") + (name ? name : "default"));
    return std::unique_ptr<OpenALAudio>(new OpenALAudio(device, context));
}

OpenALAudio::OpenALAudio(ALCdevice* device, ALCcontext* context)
    : device_(device), context_(context) {
    voices_.reserve(32);
}

OpenALAudio::~OpenALAudio() {
    for (Voice& v : voices_) {
        if (!v.alive) continue;
        alSourceStop(v.source);
        alSourcei(v.source, AL_BUFFER, 0);
        alDeleteSources(1, &v.source);
    }
    voices_.clear();
    for (auto& entry : buffers_) {
        if (entry.second.buffer) alDeleteBuffers(1, &entry.second.buffer);
    }
    buffers_.clear();
    alcMakeContextCurrent(nullptr);
    alcDestroyContext(context_);
    alcCloseDevice(device_);
}

OpenALAudio::Voice* OpenALAudio::Find(int voice) {
    if (voice < 0 || voice >= static_cast<int>(voices_.size())) return nullptr;
    Voice& v = voices_[static_cast<std::size_t>(voice)];
    return v.alive ? &v : nullptr;
}

const OpenALAudio::Voice* OpenALAudio::Find(int voice) const {
    return const_cast<OpenALAudio*>(this)->Find(voice);
}

int OpenALAudio::CreateVoice() {
    alGetError();
    ALuint source = 0;
    alGenSources(1, &source);
    if (alGetError() != AL_NO_ERROR) {
        // The device's source limit: the game stays playable, this sound is silent.
        if (!reportedNoSource_)
            Log::Error("sound device has no free source; some sounds are silent");
        reportedNoSource_ = true;
        return -1;
    }
    // The game's sounds are not placed in space: keep every source on the listener.
    alSourcei(source, AL_SOURCE_RELATIVE, AL_TRUE);
    alSource3f(source, AL_POSITION, 0.f, 0.f, 0.f);

    int index = 0;
    if (!freeVoices_.empty()) {
        index = freeVoices_.back();
        freeVoices_.pop_back();
    } else {
        index = static_cast<int>(voices_.size());
        voices_.emplace_back();
    }
    voices_[static_cast<std::size_t>(index)] = Voice{.source = source, .buffer = 0, .alive = true};
    return index;
}

void OpenALAudio::DestroyVoice(int voice) {
    Voice* v = Find(voice);
    if (!v) return;
    alSourceStop(v->source);
    alSourcei(v->source, AL_BUFFER, 0);
    alDeleteSources(1, &v->source);
    *v = Voice{};
    freeVoices_.push_back(voice);
}

void OpenALAudio::Play(int voice, const AudioClip& clip, bool loop, float volume) {
    Voice* v = Find(voice);
    if (!v) return;
    alSourceStop(v->source);
    const ALuint buffer = BufferFor(clip);
    if (!buffer) return;
    if (v->buffer != buffer) {
        alSourcei(v->source, AL_BUFFER, static_cast<ALint>(buffer));
        v->buffer = buffer;
    }
    alSourcei(v->source, AL_LOOPING, loop ? AL_TRUE : AL_FALSE);
    alSourcef(v->source, AL_GAIN, std::max(volume, 0.f));
    // A stopped source starts from the beginning, so Play always restarts.
    alSourcePlay(v->source);
}

void OpenALAudio::Stop(int voice) {
    if (Voice* v = Find(voice)) alSourceStop(v->source);
}

void OpenALAudio::SetVolume(int voice, float volume) {
    if (Voice* v = Find(voice)) alSourcef(v->source, AL_GAIN, std::max(volume, 0.f));
}

void OpenALAudio::SetLoop(int voice, bool loop) {
    if (Voice* v = Find(voice)) alSourcei(v->source, AL_LOOPING, loop ? AL_TRUE : AL_FALSE);
}

bool OpenALAudio::IsPlaying(int voice) const {
    const Voice* v = Find(voice);
    if (!v) return false;
    ALint state = AL_STOPPED;
    alGetSourcei(v->source, AL_SOURCE_STATE, &state);
    return state == AL_PLAYING;
}

void OpenALAudio::Detach(ALuint buffer) {
    for (Voice& v : voices_) {
        if (!v.alive || v.buffer != buffer) continue;
        alSourceStop(v.source);
        alSourcei(v.source, AL_BUFFER, 0);
        v.buffer = 0;
    }
}

ALuint OpenALAudio::BufferFor(const AudioClip& clip) {
    const auto found = buffers_.find(&clip);
    if (found != buffers_.end()) {
        const Buffer& b = found->second;
        if (b.samples == clip.samples.data() && b.count == clip.samples.size() &&
            b.sampleRate == clip.sampleRate && b.channels == clip.channels) {
            return b.buffer;
        }
        // Another clip now lives at this address (or this one was refilled): the old
        // upload is stale, and AL refuses to delete a buffer a source still holds.
        if (b.buffer) {
            Detach(b.buffer);
            alDeleteBuffers(1, &b.buffer);
        }
        buffers_.erase(found);
    }

    Buffer entry{.buffer = 0,
                 .samples = clip.samples.data(),
                 .count = clip.samples.size(),
                 .sampleRate = clip.sampleRate,
                 .channels = clip.channels};
    const std::size_t bytes = clip.samples.size() * sizeof(int16_t);
    const bool playable = !clip.samples.empty() && clip.sampleRate > 0 &&
                          (clip.channels == 1 || clip.channels == 2) && bytes <= INT_MAX;
    if (!playable) {
        // Cached as unplayable so the line is written once per clip, not on every Play.
        Log::Error("sound clip '" + clip.name + "' cannot be played (" +
                   std::to_string(clip.channels) + " channels, " + std::to_string(clip.sampleRate) +
                   " Hz, " + std::to_string(clip.samples.size()) + " samples)");
        buffers_.emplace(&clip, entry);
        return 0;
    }
    alGetError();
    alGenBuffers(1, &entry.buffer);
    if (alGetError() != AL_NO_ERROR) {
        Log::Error("sound device cannot hold clip '" + clip.name + "'");
        entry.buffer = 0;
        buffers_.emplace(&clip, entry);
        return 0;
    }
    alBufferData(entry.buffer, clip.channels == 2 ? AL_FORMAT_STEREO16 : AL_FORMAT_MONO16,
                 clip.samples.data(), static_cast<ALsizei>(bytes), clip.sampleRate);
    if (alGetError() != AL_NO_ERROR) {
        Log::Error("sound device refused clip '" + clip.name + "'");
        alDeleteBuffers(1, &entry.buffer);
        entry.buffer = 0;
    }
    buffers_.emplace(&clip, entry);
    return entry.buffer;
}

void OpenALAudio::SetSuspended(bool suspended) {
    alListenerf(AL_GAIN, suspended ? 0.f : 1.f);
}

}  // namespace engine
