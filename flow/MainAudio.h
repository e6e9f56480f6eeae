// The audio player: one source per sound, with separate switches for effects and music.
#pragma once

#include <array>
#include <vector>

#include "engine/audio/AudioSource.h"
#include "engine/scene/Component.h"
#include "flow/InputAudio.h"
#include "flow/TypeAudio.h"

namespace game {

class MainAudio : public engine::Component {
  public:
    static constexpr float kMusicVolume = 0.65f;

    ~MainAudio() override;

    static MainAudio* Main() { return main; }

    // Scene data: each sound at most once, SoundBG among them.
    std::vector<InputAudio> listInputAudio;
    // One source per entry of listInputAudio, same order; they live with the scene.
    std::vector<engine::AudioSource*> sound;
    // The source of each sound, null where the list has no entry. Indexed by the
    // identifier's number so a play costs a load, not a lookup or an allocation.
    std::array<engine::AudioSource*, kTypeAudioCount> audioDict{};
    // Master silence from the scene: while set, nothing starts, the music included.
    bool isMute = false;

    // Plays the sound from its start, restarting it if it is still playing; a sound
    // without an entry is ignored.
    void PlaySound(TypeAudio type);
    // True makes the effects audible (volume 1), false silences them (volume 0); the
    // name is the one the buttons were wired to.
    void MuteSound(bool bol);
    // True makes the music audible (0.65), false silences it. Only the volume changes:
    // the music keeps looping, so switching it back on resumes where the loop is.
    void MuteMusic(bool bol);
    void StopBGSound();

  protected:
    void Awake() override;
    // Sets the music looping at its volume; it begins in the first Update its clip has
    // samples in.
    void Start() override;
    void Update() override;

  private:
    void AddComponienAudioSources();
    engine::AudioSource* SourceOf(TypeAudio type) const;

    static inline MainAudio* main = nullptr;
    bool musicPending_ = false;  // set by Start, played by the first Update with samples
};

}  // namespace game
