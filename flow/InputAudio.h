// One entry of the audio player's scene data: a sound and the clip that plays it.
#pragma once

#include "engine/audio/AudioClip.h"
#include "flow/TypeAudio.h"

namespace game {

struct InputAudio {
    TypeAudio type = TypeAudio::SoundTrue;
    const engine::AudioClip* audioClip = nullptr;  // owned by the scene's clip store
};

}  // namespace game
