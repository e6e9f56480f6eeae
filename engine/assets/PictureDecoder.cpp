// PNG decoding with libpng on the desktop, which is built and fuzzed for untrusted files.
#include "engine/assets/PictureDecoder.h"

#include <png.h>

namespace engine {

std::optional<Texture> PictureDecoder::Decode(const std::vector<uint8_t>& bytes,
                                              std::string& error) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    // The simplified reader keeps its own error handling: a failed call has freed it all.
    if (!png_image_begin_read_from_memory(&image, bytes.data(), bytes.size())) {
        error = image.message;
        return std::nullopt;
    }
    if (image.width > static_cast<png_uint_32>(kMaxSide) ||
        image.height > static_cast<png_uint_32>(kMaxSide)) {
        error = std::to_string(image.width) + "x" + std::to_string(image.height) +
                " pixels, more than " + std::to_string(kMaxSide) + " on a side";
        png_image_free(&image);
        return std::nullopt;
    }
    image.format = PNG_FORMAT_RGBA;
    Texture tex;
    tex.width = static_cast<int>(image.width);
    tex.height = static_cast<int>(image.height);
    tex.rgba.resize(PNG_IMAGE_SIZE(image));
    if (!png_image_finish_read(&image, nullptr, tex.rgba.data(), 0, nullptr)) {
        error = image.message;
        return std::nullopt;
    }
    return tex;
}

}  // namespace engine
