// Whole-file reads with the checks every asset and the prefs file need, errors as values.
#include "engine/assets/ReadFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace engine {
namespace {

std::string SizeText(std::size_t bytes) {
    constexpr std::size_t kMiB = 1u << 20;
    if (bytes >= kMiB && bytes % kMiB == 0) return std::to_string(bytes / kMiB) + " MiB";
    return std::to_string(bytes) + " bytes";
}

FileBytes Refused(const std::string& path, FileBytes::Status status, const std::string& reason) {
    FileBytes out;
    out.status = status;
    out.error = path + ": " + reason;
    return out;
}

}  // namespace

FileBytes ReadFile(const std::string& path, std::size_t limit) {
    // O_NONBLOCK: opening a FIFO for reading waits for a writer, forever if none comes, and
    // a signal would not end that wait. Regular files ignore the flag.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (fd < 0) {
        const int err = errno;
        // ENOTDIR: a parent is a plain file, so nothing can be there either.
        const bool missing = err == ENOENT || err == ENOTDIR;
        return Refused(path, missing ? FileBytes::Status::Missing : FileBytes::Status::Failed,
                       std::strerror(err));
    }
    FileBytes out;
    struct stat st {};
    if (::fstat(fd, &st) != 0) {
        out = Refused(path, FileBytes::Status::Failed, std::strerror(errno));
    } else if (S_ISDIR(st.st_mode)) {
        out = Refused(path, FileBytes::Status::Failed, "a folder, not a file");
    } else if (!S_ISREG(st.st_mode)) {
        out = Refused(path, FileBytes::Status::Failed, "not a regular file");
    } else if (static_cast<std::uintmax_t>(st.st_size) > limit) {
        out = Refused(path, FileBytes::Status::Failed, "larger than " + SizeText(limit));
    } else {
        out.status = FileBytes::Status::Ok;
        // One byte more than the size says, so a file that grew is seen at once.
        out.bytes.resize(static_cast<std::size_t>(st.st_size) + 1);
        std::size_t got = 0;
        for (;;) {
            if (got == out.bytes.size()) {
                if (got > limit) break;
                out.bytes.resize(got + (got < 65536 ? got + 1 : got / 2));
            }
            const ssize_t n = ::read(fd, out.bytes.data() + got, out.bytes.size() - got);
            if (n < 0 && errno == EINTR) continue;
            if (n < 0) {
                out = Refused(path, FileBytes::Status::Failed, std::strerror(errno));
                break;
            }
            if (n == 0) break;
            got += static_cast<std::size_t>(n);
        }
        if (out.ok() && got > limit) {
            out = Refused(path, FileBytes::Status::Failed, "larger than " + SizeText(limit));
        } else if (out.ok()) {
            out.bytes.resize(got);
        }
    }
    ::close(fd);
    return out;
}

}  // namespace engine
