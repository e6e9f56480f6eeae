// The game as a person at an X display meets it: a process with a window, real pointer
// clicks sent by xdotool, and screenshots read back from the X server (xwd, netpbm).
#pragma once

#include <sys/types.h>

#include <optional>
#include <string>
#include <vector>

#include <glm/glm.hpp>

namespace window_test {

class XSession {
  public:
    // `work`: a folder for the helpers' scratch files.
    explicit XSession(std::string work) : work_(std::move(work)) {}
    ~XSession();
    XSession(const XSession&) = delete;
    XSession& operator=(const XSession&) = delete;

    // Starts the game and waits until its window is on the display; false (after a message
    // on stderr) when it does not show within the wait.
    bool Launch(const std::vector<std::string>& argv);
    // Press and release of the left button at a point of the window (window pixels).
    bool Click(glm::ivec2 at);
    // A key pressed and released on the game's window, by its X key name ("Return",
    // "shift+Tab"), through the keyboard as a person's would come.
    bool Key(const std::string& name);
    // Holds the game still (`held`) or lets it go on: input sent meanwhile waits in its
    // event queue, as it does behind a slow frame.
    bool Hold(bool held);
    // Holds the countdown of the level in play (`held`) or lets it run again: the game's
    // test hook (app/TestClockHold.h) in a run with --trace.
    bool HoldClock(bool held);
    // The window's size in window pixels as the X server has it; none when it cannot say.
    std::optional<glm::ivec2> WindowSize();
    // The window as the X server shows it, saved as a PNG file.
    bool Screenshot(const std::string& png);
    // The game's exit code once it has ended; none while it runs.
    std::optional<int> Exited();
    // Waits up to `seconds` for the game to end; its exit code, or none.
    std::optional<int> WaitExit(double seconds);

  private:
    std::string work_;
    pid_t game_ = -1;
    std::optional<int> exitCode_;
    std::string windowId_;
};

// Runs a helper program to its end with its output into `stdoutPath` (none: inherited);
// its exit code, or -1 when it could not be started.
int RunTool(const std::vector<std::string>& argv, const std::string& stdoutPath = {});

}  // namespace window_test
