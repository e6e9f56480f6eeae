// Process start-up with posix_spawn (no shell) and the X helpers it calls.
#include "tests/window/XSession.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <thread>

// Starts the game as a child process and drives its window from outside by running command-line X
// tools. Spawn starts a process without waiting; RunTool adds the wait and returns an exit code.
// Launch has to succeed first, since it fills in the process id that the signals need and the
// window id that the xdotool and xwd calls pass on. Tools that answer with text or image data have
// their output sent to a file, which is then read back or handed to the next tool.
extern char** environ;

namespace window_test {
namespace {

// `argv` needs at least the program name. The pointer array borrows the strings' own storage, so
// they must stay unchanged until the spawn call returns.
pid_t Spawn(const std::vector<std::string>& argv, const std::string& stdoutPath) {
    std::vector<char*> args;
    for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    if (!stdoutPath.empty()) {
        posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, stdoutPath.c_str(),
                                         O_WRONLY | O_CREAT | O_TRUNC, 0644);
    }
    pid_t pid = -1;
    // posix_spawnp searches PATH and returns the error number itself, zero meaning success.
    const int failed = posix_spawnp(&pid, args[0], &actions, nullptr, args.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (failed) {
        std::fprintf(stderr, "window test: cannot start %s\n", args[0]);
        return -1;
    }
    return pid;
}

// Follows the shell's convention for signals: an exit with 3 gives 3, an end by SIGTERM (15) gives
// 128 + 15 = 143.
int ExitCodeOf(int status) {
    if (WIFEXITED(status)) return WEXITSTATUS(status);
    return 128 + (WIFSIGNALED(status) ? WTERMSIG(status) : 0);
}

}  // namespace

int RunTool(const std::vector<std::string>& argv, const std::string& stdoutPath) {
    const pid_t pid = Spawn(argv, stdoutPath);
    if (pid < 0) return -1;
    int status = 0;
    if (waitpid(pid, &status, 0) != pid) return -1;
    return ExitCodeOf(status);
}

XSession::~XSession() {
    // A run that failed half-way leaves the game running: end it so the test can end.
    if (game_ > 0 && !Exited()) {
        kill(game_, SIGTERM);
        WaitExit(10.0);
    }
}

bool XSession::Launch(const std::vector<std::string>& argv) {
    game_ = Spawn(argv, {});
    if (game_ < 0) return false;
    // --sync waits for the window to be mapped; the game's process id is on it (_NET_WM_PID).
    const std::string ids = work_ + "/window-id";
    // `timeout` bounds the --sync wait, and ends with a non-zero code when the 60 s run out.
    const int code = RunTool({"timeout", "60", "xdotool", "search", "--sync", "--onlyvisible",
                              "--pid", std::to_string(game_)},
                             ids);
    std::ifstream in(ids);
    // If several windows match, the first id listed is the one used.
    std::getline(in, windowId_);
    if (code != 0 || windowId_.empty()) {
        std::fprintf(stderr, "window test: the game's window did not show within 60 s\n");
        return false;
    }
    return true;
}

bool XSession::Click(glm::ivec2 at) {
    return RunTool({"xdotool", "mousemove", "--window", windowId_, std::to_string(at.x),
                    std::to_string(at.y), "click", "1"}) == 0;
}

bool XSession::Key(const std::string& name) {
    // Keys go to the focused window: the game's is given the focus first, as a click would.
    return RunTool({"xdotool", "windowfocus", "--sync", windowId_}) == 0 &&
           RunTool({"xdotool", "key", "--clearmodifiers", name}) == 0;
}

bool XSession::Hold(bool held) {
    // The check on `game_` matters: kill with -1 would signal every process the user may signal.
    return game_ > 0 && kill(game_, held ? SIGSTOP : SIGCONT) == 0;
}

bool XSession::HoldClock(bool held) {
    // Both signals end a process by default, so the game must have its handlers in place before
    // this is called.
    return game_ > 0 && kill(game_, held ? SIGUSR1 : SIGUSR2) == 0;
}

std::optional<glm::ivec2> XSession::WindowSize() {
    const std::string out = work_ + "/geometry";
    if (RunTool({"xdotool", "getwindowgeometry", "--shell", windowId_}, out) != 0) {
        return std::nullopt;
    }
    std::ifstream in(out);
    // A missing line leaves -1 and an unreadable number gives 0; the check after the loop turns
    // both into no size.
    glm::ivec2 size(-1);
    for (std::string line; std::getline(in, line);) {
        if (line.rfind("WIDTH=", 0) == 0) size.x = std::atoi(line.c_str() + 6);
        if (line.rfind("HEIGHT=", 0) == 0) size.y = std::atoi(line.c_str() + 7);
    }
    if (size.x <= 0 || size.y <= 0) return std::nullopt;
    return size;
}

bool XSession::Screenshot(const std::string& png) {
    const std::string xwd = work_ + "/shot.xwd";
    const std::string ppm = work_ + "/shot.ppm";
    // Each step reads the file the one before it wrote, so the chain stops at the first failure.
    if (RunTool({"xwd", "-silent", "-id", windowId_, "-out", xwd}) != 0 ||
        RunTool({"xwdtopnm", "-quiet", xwd}, ppm) != 0 ||
        RunTool({"pnmtopng", "-quiet", ppm}, png) != 0) {
        std::fprintf(stderr, "window test: could not save the screenshot %s\n", png.c_str());
        return false;
    }
    return true;
}

std::optional<int> XSession::Exited() {
    // A child can be reaped only once, so the stored code answers every later call.
    if (exitCode_ || game_ <= 0) return exitCode_;
    int status = 0;
    // With WNOHANG, waitpid returns 0 while the game runs, and `exitCode_` stays empty.
    if (waitpid(game_, &status, WNOHANG) == game_) exitCode_ = ExitCodeOf(status);
    return exitCode_;
}

std::optional<int> XSession::WaitExit(double seconds) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    // Exited comes before the clock check, so even a wait of 0 s looks once.
    while (!Exited() && std::chrono::steady_clock::now() < until) {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return exitCode_;
}

}  // namespace window_test
