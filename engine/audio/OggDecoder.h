// Ogg Vorbis sound files decoded whole into 16-bit PCM clips for the audio sources.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"

namespace engine {

class OggDecoder {
  public:
    // Decodes the whole file; the clip is named after the file's stem. Empty, after one
    // error line naming the file, when the file cannot be read or is not a mono or stereo
    // Ogg Vorbis stream with some audio in it. Every file that earns an error line, a
    // truncated one that still gives what it holds included, is marked broken in Resources.
    static std::optional<AudioClip> Load(const std::string& path);

    // The same from bytes already in memory; `name` names the clip and the error line.
    static std::optional<AudioClip> Decode(const std::vector<uint8_t>& bytes,
                                           const std::string& name);
};

}  // namespace engine
