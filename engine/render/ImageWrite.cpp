// PNG output through stb_image_write; every other file includes the header without the body.
#include "engine/render/ImageWrite.h"

#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb_image_write.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "engine/services/Log.h"

namespace engine {
namespace {

// The encoder hands the finished image to this in one piece; the first failed write is
// remembered, the rest are skipped.
struct Sink {
    int fd = -1;
    int error = 0;
};

void WriteAll(void* context, void* data, int size) {
    Sink& sink = *static_cast<Sink*>(context);
    const auto* bytes = static_cast<const char*>(data);
    std::size_t left = size > 0 ? static_cast<std::size_t>(size) : 0;
    while (left > 0 && sink.error == 0) {
        const ssize_t n = write(sink.fd, bytes, left);
        if (n < 0) {
            if (errno != EINTR) sink.error = errno;
            continue;
        }
        if (n == 0) sink.error = EIO;
        bytes += n;
        left -= static_cast<std::size_t>(n);
    }
}

}  // namespace

bool WritePng(const std::string& path, int width, int height, int channels, const uint8_t* data) {
    if (width <= 0 || height <= 0 || channels < 1 || channels > 4 || !data) {
        Log::Error("cannot write " + path + ": no image to write");
        return false;
    }
    Sink sink;
    sink.fd = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (sink.fd < 0) {
        Log::Error("cannot write " + path + ": " + std::strerror(errno));
        return false;
    }
    // Only a file of our own making is taken away again: a device such as /dev/full stays.
    struct stat st {};
    const bool regular = fstat(sink.fd, &st) == 0 && S_ISREG(st.st_mode);
    const bool encoded = stbi_write_png_to_func(WriteAll, &sink, width, height, channels, data,
                                                width * channels) != 0;
    // A full disk can show only when the last buffered bytes are handed over at the close.
    if (close(sink.fd) != 0 && sink.error == 0) sink.error = errno;
    if (encoded && sink.error == 0) return true;
    if (regular) unlink(path.c_str());
    Log::Error("cannot write " + path + ": " +
               (sink.error ? std::strerror(sink.error) : "the image could not be encoded") +
               (regular ? " (the partial file was removed)" : ""));
    return false;
}

}  // namespace engine
