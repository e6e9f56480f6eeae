// Log lines: stderr (or a test capture) plus an optional append-only file.
#include "engine/services/Log.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#ifdef __EMSCRIPTEN__
#include <emscripten/emscripten.h>
#endif

namespace engine {
namespace {

struct LogState {
    Log::Sink capture;
    std::FILE* file = nullptr;
    ~LogState() {
        if (file) std::fclose(file);
    }
};

LogState& State() {
    static LogState state;
    return state;
}

void Write(LogLevel level, std::string_view line) {
    LogState& s = State();
    const char* tag = level == LogLevel::Error ? "error" : "info";
    if (s.capture) {
        s.capture(level, line);
    } else {
#ifdef __EMSCRIPTEN__
        // The browser's console by level: stderr would make every line a warning there.
        emscripten_log(EM_LOG_CONSOLE | (level == LogLevel::Error ? EM_LOG_ERROR : EM_LOG_INFO),
                       "%.*s", static_cast<int>(line.size()), line.data());
#else
        std::fprintf(stderr, "critter-link %s: %.*s\n", tag, static_cast<int>(line.size()),
                     line.data());
#endif
    }
    if (s.file) {
        std::fprintf(s.file, "%s: %.*s\n", tag, static_cast<int>(line.size()), line.data());
        std::fflush(s.file);
    }
}

}  // namespace

void Log::Info(std::string_view line) {
    Write(LogLevel::Info, line);
}
void Log::Error(std::string_view line) {
    Write(LogLevel::Error, line);
}

std::string Log::SetFile(const std::string& path) {
    LogState& s = State();
    if (s.file) std::fclose(s.file);
    s.file = nullptr;
    if (path.empty()) return {};
    // O_NONBLOCK: opening a FIFO waits for a reader, forever if none comes, before the game
    // has drawn anything. Regular files ignore the flag.
    const int fd = ::open(path.c_str(),
                          O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC | O_NOCTTY | O_NONBLOCK, 0644);
    if (fd < 0) return path + ": " + std::strerror(errno);
    struct stat st {};
    std::string error;
    if (::fstat(fd, &st) != 0) {
        error = path + ": " + std::strerror(errno);
    } else if (!S_ISREG(st.st_mode)) {
        error = path + ": not a regular file";
    } else if (!(s.file = ::fdopen(fd, "a"))) {
        error = path + ": " + std::strerror(errno);
    }
    if (!s.file) ::close(fd);
    return error;
}

void Log::SetCapture(Sink sink) {
    State().capture = std::move(sink);
}

}  // namespace engine
