// PNG output through stb_image_write; every other file includes the header without the body.
#include "platform/ImageWrite.h"

#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb_image_write.h>

#include <cerrno>
#include <cstring>

#include "platform/Log.h"

namespace engine {

// Refuses an empty image, hands tightly packed rows to the encoder and turns its result into a
// bool, logging each failure.
bool WritePng(const std::string& path, int width, int height, int channels, const uint8_t* data) {
    if (width <= 0 || height <= 0 || channels < 1 || channels > 4 || !data) {
        Log::Error("cannot write " + path + ": no image to write");
        return false;
    }
    // Cleared first, so a nonzero value after a failure was set during this call; otherwise the
    // log line gives no reason.
    errno = 0;
    if (stbi_write_png(path.c_str(), width, height, channels, data, width * channels) == 0) {
        Log::Error("cannot write " + path +
                   (errno ? std::string(": ") + std::strerror(errno) : ""));
        return false;
    }
    return true;
}

}  // namespace engine
