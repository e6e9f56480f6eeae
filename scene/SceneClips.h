// Owns the audio clips the scene's sources play; lives on the scene root so the clips
// outlive every source. The sounds come from the generated assets; a sound that cannot
// be loaded is logged by name and replaced by a synthesised tone, so the scene still runs.
// The browser brings the music after the first frame: its clip waits empty, and silent,
// until the file is in, then is filled in place, so the source holding it plays it.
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
    ~SceneClips() override;

    // The audio player's list: every sound once, the music included.
    std::vector<InputAudio> List() const;

    // "<resource root>/sounds/<identifier>.ogg"
    static std::string PathOf(TypeAudio type);

    // Set before the scene is built: a music file not there at start-up is on its way, so its
    // clip starts empty instead of as a tone, with no error.
    static void SetMusicLater(bool later);
    // Polled each frame while the music is on its way: once its file is in, decodes it into
    // the waiting clip and returns true (also when it cannot be decoded, logged: the game then
    // plays on without music). False while the file or the scene is not there yet.
    static bool PollMusic();

  private:
    static inline SceneClips* current_ = nullptr;
    static inline bool musicLater_ = false;
    // Synthesised only when a sound file fails: the tones cost tens of ms of start-up.
    std::optional<ToneClips> tones_;
    std::array<engine::AudioClip, kTypeAudioCount> clips_;
};

}  // namespace game
