// The game executable run as a child process by the tests: its output into files, its end
// as an exit code or the signal that ended it.
#pragma once

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include "tests/Watchdog.h"

namespace game::testing {

inline std::string ReadText(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Starts the game with `args`, its stdout and stderr on the descriptors `out` and `err` (the
// caller's stay open). With `ignoreHangUp` it starts as nohup starts it. A broken pipe ends
// it as it ends a program started by a shell, whatever this test program does with SIGPIPE.
inline pid_t StartGameOn(int out, int err, std::vector<std::string> args,
                         bool ignoreHangUp = false) {
    args.insert(args.begin(), CRITTER_GAME_EXE);
    const pid_t child = ::fork();
    if (child == 0) {
        // A game that hangs (in a blocking open, or deaf to a signal) fails its test instead
        // of stalling the suite.
        ::alarm(120);
        if (ignoreHangUp) ::signal(SIGHUP, SIG_IGN);
        ::signal(SIGPIPE, SIG_DFL);
        if (out < 0 || err < 0 || ::dup2(out, 1) < 0 || ::dup2(err, 2) < 0) ::_exit(127);
        std::vector<char*> raw;
        for (std::string& a : args) raw.push_back(a.data());
        raw.push_back(nullptr);
        ::execv(raw[0], raw.data());
        ::_exit(127);
    }
    return child;
}

// As StartGameOn, stdout and stderr into `dir`/stdout and `dir`/stderr.
inline pid_t StartGame(const std::filesystem::path& dir, std::vector<std::string> args,
                       bool ignoreHangUp = false) {
    const int out =
        ::open((dir / "stdout").c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    const int err =
        ::open((dir / "stderr").c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    const pid_t child = StartGameOn(out, err, std::move(args), ignoreHangUp);
    if (out >= 0) ::close(out);
    if (err >= 0) ::close(err);
    return child;
}

// The exit code, or minus the signal that ended the game. Every run the tests wait for is
// short: one that does not end is killed and fails its test within seconds.
inline int WaitForGame(pid_t child) {
    engine::test::Watchdog watchdog("the game (process " + std::to_string(child) + ") to end");
    watchdog.Watch(child);
    int status = 0;
    if (child <= 0 || ::waitpid(child, &status, 0) != child) return -1000;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -WTERMSIG(status);
}

}  // namespace game::testing
