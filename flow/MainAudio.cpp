// Audio player set-up, playback and the two volume switches.
#include "flow/MainAudio.h"

#include "engine/scene/Node.h"

namespace game {

MainAudio::~MainAudio() {
    if (main == this) main = nullptr;
}

void MainAudio::Awake() {
    AddComponienAudioSources();
    main = this;
}

void MainAudio::Start() {
    engine::AudioSource* music = SourceOf(TypeAudio::SoundBG);
    if (!music) return;
    music->SetLoop(true);
    music->SetVolume(kMusicVolume);
    musicPending_ = true;
}

// The screen root starts after this component and applies the stored switches only once
// its preload is done, tens of milliseconds later: music begun in Start would be heard at
// full volume for that long whatever was stored. Begun here, in the same first frame
// after every Start, it plays from its first sample at the volume the switches left. A
// music still on its way (the browser brings it after the first frame) has a clip without
// samples: it stays pending and begins in the first frame it has them, at the volume the
// switches have left by then.
void MainAudio::Update() {
    if (!musicPending_) return;
    const engine::AudioSource* music = SourceOf(TypeAudio::SoundBG);
    if (music->clip && music->clip->samples.empty()) return;
    musicPending_ = false;
    PlaySound(TypeAudio::SoundBG);
}

void MainAudio::AddComponienAudioSources() {
    sound.assign(listInputAudio.size(), nullptr);
    for (std::size_t i = 0; i < listInputAudio.size(); ++i) {
        const InputAudio& entry = listInputAudio[i];
        // Added during this Awake, so the scene awakens it (and gives it its voice)
        // in the same pass, before any Start.
        auto& source = node()->AddComponent<engine::AudioSource>();
        source.playOnAwake = false;
        source.clip = entry.audioClip;
        sound[i] = &source;
        const int slot = static_cast<int>(entry.type);
        // A repeated sound keeps its first source, as a map insert would.
        if (slot >= 0 && slot < kTypeAudioCount && !audioDict[slot]) audioDict[slot] = &source;
    }
}

engine::AudioSource* MainAudio::SourceOf(TypeAudio type) const {
    const int slot = static_cast<int>(type);
    return slot >= 0 && slot < kTypeAudioCount ? audioDict[slot] : nullptr;
}

void MainAudio::PlaySound(TypeAudio type) {
    if (isMute) return;
    if (engine::AudioSource* source = SourceOf(type)) source->Play();
}

void MainAudio::MuteSound(bool bol) {
    for (std::size_t i = 0; i < sound.size() && i < listInputAudio.size(); ++i) {
        if (listInputAudio[i].type != TypeAudio::SoundBG) sound[i]->SetVolume(bol ? 1.f : 0.f);
    }
}

void MainAudio::MuteMusic(bool bol) {
    if (engine::AudioSource* music = SourceOf(TypeAudio::SoundBG)) {
        music->SetVolume(bol ? kMusicVolume : 0.f);
    }
}

void MainAudio::StopBGSound() {
    musicPending_ = false;
    if (engine::AudioSource* music = SourceOf(TypeAudio::SoundBG)) music->Stop();
}

}  // namespace game
