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
#include <vector>

#include "tests/Watchdog.h"

namespace game::testing {

inline std::string ReadText(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Starts the game with `args`, stdout and stderr into `dir`/stdout and `dir`/stderr. With
// `ignoreHangUp` it starts as nohup starts it.
inline pid_t StartGame(const std::filesystem::path& dir, std::vector<std::string> args,
                       bool ignoreHangUp = false) {
    args.insert(args.begin(), CRITTER_GAME_EXE);
    const std::string out = (dir / "stdout").string();
    const std::string err = (dir / "stderr").string();
    const pid_t child = ::fork();
    if (child == 0) {
        // A game that hangs (in a blocking open, or deaf to a signal) fails its test instead
        // of stalling the suite.
        ::alarm(120);
        if (ignoreHangUp) ::signal(SIGHUP, SIG_IGN);
        const int o = ::open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        const int e = ::open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (o < 0 || e < 0 || ::dup2(o, 1) < 0 || ::dup2(e, 2) < 0) ::_exit(127);
        std::vector<char*> raw;
        for (std::string& a : args) raw.push_back(a.data());
        raw.push_back(nullptr);
        ::execv(raw[0], raw.data());
        ::_exit(127);
    }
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
