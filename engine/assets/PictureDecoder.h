// PNG pictures decoded to RGBA8, by whichever decoder the build has.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/assets/Texture.h"

namespace engine {

class PictureDecoder {
  public:
    // Pixels on a side: our largest picture is a few hundred, and a small file can state a
    // size that decodes to gigabytes, so the size is checked before anything is decoded.
    static constexpr int kMaxSide = 8192;

    // The picture in `bytes`, unnamed; empty with `error` saying why in a few words when
    // they are not a PNG the decoder can read or the picture is too large.
    static std::optional<Texture> Decode(const std::vector<uint8_t>& bytes, std::string& error);
};

}  // namespace engine
