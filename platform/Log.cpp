// Log lines: stderr (or a test capture) plus an optional append-only file.
#include "platform/Log.h"

#include <cstdio>
#ifdef __EMSCRIPTEN__
#include <emscripten/emscripten.h>
#endif

namespace engine {
namespace {

// Sends each line to the capture, or to the console when none is set, and then to the file if one
// is open. Info and Error differ only in the level they hand to Write. All calls share one
// LogState, which SetFile and SetCapture change.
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
        // A string_view need not end in NUL, so the precision carries its length.
        std::fprintf(stderr, "critter-link %s: %.*s\n", tag, static_cast<int>(line.size()),
                     line.data());
#endif
    }
    if (s.file) {
        std::fprintf(s.file, "%s: %.*s\n", tag, static_cast<int>(line.size()), line.data());
        // Flushed per line, so lines logged before a crash have already left the buffer.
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

void Log::SetFile(const std::string& path) {
    LogState& s = State();
    if (s.file) std::fclose(s.file);
    // An empty path or a failed open leaves null, and Write then skips the file.
    s.file = path.empty() ? nullptr : std::fopen(path.c_str(), "a");
}

void Log::SetCapture(Sink sink) {
    State().capture = std::move(sink);
}

}  // namespace engine
