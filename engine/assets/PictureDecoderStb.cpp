// PNG decoding with stb_image, in the browser build only: the one place its implementation
// is compiled. It is not written for untrusted files; the page gives it only pictures from
// its own data packages, each checked against its digest first.
#include "engine/assets/PictureDecoder.h"

#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
// Files are read by ReadAsset, with its checks; the decoder only sees bytes.
#define STBI_NO_STDIO
#include <stb_image.h>

#include <climits>

namespace engine {

std::optional<Texture> PictureDecoder::Decode(const std::vector<uint8_t>& bytes,
                                              std::string& error) {
    if (bytes.size() > INT_MAX) {
        error = "too large";
        return std::nullopt;
    }
    int w = 0, h = 0, n = 0;
    const int size = static_cast<int>(bytes.size());
    if (stbi_info_from_memory(bytes.data(), size, &w, &h, &n) && (w > kMaxSide || h > kMaxSide)) {
        error = std::to_string(w) + "x" + std::to_string(h) + " pixels, more than " +
                std::to_string(kMaxSide) + " on a side";
        return std::nullopt;
    }
    unsigned char* data = stbi_load_from_memory(bytes.data(), size, &w, &h, &n, 4);
    if (!data) {
        error = stbi_failure_reason() ? stbi_failure_reason() : "not a PNG picture";
        return std::nullopt;
    }
    Texture tex;
    tex.width = w;
    tex.height = h;
    tex.rgba.assign(data, data + static_cast<std::size_t>(w) * h * 4);
    stbi_image_free(data);
    return tex;
}

}  // namespace engine
