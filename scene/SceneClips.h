// Owns the audio clips the scene's sources play; lives on the scene root so the clips
// outlive every source. The sounds come from the generated assets; a sound that cannot
// be loaded is logged by name and replaced by a synthesised tone, so the scene still runs.
#pragma once

#include <array>
#include <optional>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/scene/Component.h"
#include "flow/InputAudio.h"
#include "flow/ToneClips.h"
#include "flow/TypeAudio.h"

namespace game {

class SceneClips : public engine::Component {
  public:
    SceneClips();

    // The audio player's list: every sound once, the music included.
    std::vector<InputAudio> List() const;

    // "<resource root>/sounds/<identifier>.ogg"
    static std::string PathOf(TypeAudio type);

  private:
    // Synthesised only when a sound file fails: the tones cost tens of ms of start-up.
    std::optional<ToneClips> tones_;
    std::array<engine::AudioClip, kTypeAudioCount> clips_;
};

}  // namespace game
