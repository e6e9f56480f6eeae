// Log lines of the engine and the game: information and error, to stderr and an
// optional log file; tests install a capture to read what was written. A line that cannot be
// written (a reader gone from a pipe, a full disk) is dropped: logging never stops the game.
#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace engine {

enum class LogLevel { Info, Error };

class Log {
  public:
    using Sink = std::function<void(LogLevel, std::string_view)>;

    static void Info(std::string_view line);
    static void Error(std::string_view line);

    // Also append every line to this file (created if missing); empty path stops it. The
    // file is opened without blocking and refused unless it is a regular file: then lines
    // go to stderr only and the returned "<path>: <reason>" says why (empty when opened).
    static std::string SetFile(const std::string& path);
    // While a capture is installed lines go to it instead of stderr (tests); nullptr removes it.
    static void SetCapture(Sink sink);
};

}  // namespace engine
