// Placeholder sounds synthesised in code, one per TypeAudio, until recorded ones arrive.
#pragma once

#include <array>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "flow/InputAudio.h"
#include "flow/TypeAudio.h"

namespace game {

// Short plucked tones with soft attacks and releases, so no clip clicks when it starts,
// stops or restarts; the music is a four-chord arpeggio whose last sample meets its
// first, so the loop has no seam. Everything is 44.1 kHz mono 16-bit.
class ToneClips {
  public:
    static constexpr int kSampleRate = 44100;

    ToneClips();
    // The audio player keeps pointers to the clips, so they stay where they are.
    ToneClips(const ToneClips&) = delete;
    ToneClips& operator=(const ToneClips&) = delete;

    const engine::AudioClip& Get(TypeAudio type) const;
    // Every sound once, in identifier order: the audio player's listInputAudio.
    std::vector<InputAudio> List() const;

  private:
    std::array<engine::AudioClip, kTypeAudioCount> clips_;
};

}  // namespace game
