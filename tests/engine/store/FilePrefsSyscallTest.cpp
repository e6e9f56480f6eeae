// The system calls of the prefs saves, watched with strace around a headless run: a kill test
// cannot see a missing fsync (the bytes are still in the page cache), this order can.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "tests/Watchdog.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

std::optional<std::string> FindOnPath(const std::string& program) {
    const char* path = std::getenv("PATH");
    std::istringstream dirs(path ? path : "/usr/bin:/bin");
    for (std::string dir; std::getline(dirs, dir, ':');) {
        const std::string candidate = dir + "/" + program;
        if (::access(candidate.c_str(), X_OK) == 0) return candidate;
    }
    return std::nullopt;
}

std::string ReadText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Runs argv with stdout and stderr into `output`; the exit code, or -1.
int RunProgram(std::vector<std::string> argv, const std::string& output) {
    const pid_t child = ::fork();
    if (child == 0) {
        // A group of its own, which the watchdog ends with the traced game in it.
        ::setpgid(0, 0);
        const int out = ::open(output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (out < 0 || ::dup2(out, 1) < 0 || ::dup2(out, 2) < 0) ::_exit(127);
        // LeakSanitizer stops a traced process at exit; the leak checks run untraced elsewhere.
        const char* asan = std::getenv("ASAN_OPTIONS");
        const std::string options = std::string(asan ? asan : "") + ":detect_leaks=0";
        ::setenv("ASAN_OPTIONS", options.c_str(), 1);
        std::vector<char*> raw;
        for (std::string& a : argv) raw.push_back(a.data());
        raw.push_back(nullptr);
        ::execv(raw[0], raw.data());
        ::_exit(127);
    }
    test::Watchdog watchdog("the traced game to end");
    watchdog.Watch(child);
    int status = 0;
    if (child < 0 || ::waitpid(child, &status, 0) != child || !WIFEXITED(status)) return -1;
    return WEXITSTATUS(status);
}

// One finished system call of the trace.
struct Call {
    int thread = 0;
    std::string name;
    std::string args;  // as strace shows them, without the parentheses
    long result = 0;
};

// strace -f splits a call that another thread interrupts into "<unfinished ...>" and
// "<... name resumed>"; joined here, in the order the calls finished.
std::vector<Call> ReadTrace(const std::string& path) {
    std::vector<Call> calls;
    std::map<int, std::string> unfinished;
    std::ifstream in(path);
    for (std::string line; std::getline(in, line);) {
        std::istringstream words(line);
        int thread = 0;
        if (!(words >> thread)) continue;
        std::string rest;
        std::getline(words >> std::ws, rest);
        const std::size_t cut = rest.find(" <unfinished ...>");
        if (cut != std::string::npos) {
            unfinished[thread] = rest.substr(0, cut);
            continue;
        }
        if (rest.rfind("<... ", 0) == 0) {
            const std::size_t resumed = rest.find(" resumed>");
            if (resumed == std::string::npos) continue;
            rest = unfinished[thread] + rest.substr(resumed + 9);
            unfinished.erase(thread);
        }
        // "name(args)", padding, "= result" and maybe the error's name.
        const std::size_t open = rest.find('(');
        const std::size_t equals = rest.rfind(" = ");
        const std::size_t close = equals == std::string::npos ? equals : rest.rfind(')', equals);
        if (open == std::string::npos || close == std::string::npos || close < open) continue;
        Call call;
        call.thread = thread;
        call.name = rest.substr(0, open);
        call.args = rest.substr(open + 1, close - open - 1);
        call.result = std::strtol(rest.c_str() + equals + 3, nullptr, 10);
        calls.push_back(std::move(call));
    }
    return calls;
}

// The descriptor a call works on, when its first argument is one.
std::optional<long> FdOf(const Call& call) {
    if (call.args.empty() || call.args[0] < '0' || call.args[0] > '9') return std::nullopt;
    return std::strtol(call.args.c_str(), nullptr, 10);
}

bool Quoted(const Call& call, const std::string& text) {
    return call.args.find('"' + text + '"') != std::string::npos;
}

// What is wrong with the save that ends in the rename at calls[at]; empty when nothing is.
std::string CheckSave(const std::vector<Call>& calls, std::size_t at, const std::string& dir,
                      const std::string& prefs, int frameThread) {
    const Call& rename = calls[at];
    const std::string temp = rename.args.substr(1, rename.args.find('"', 1) - 1);
    if (temp.rfind(prefs + ".tmp.", 0) != 0) return "renamed from " + temp + ", not a temp file";
    if (rename.result != 0) return "the rename failed";
    if (rename.thread == frameThread) return "the save ran on the frame thread";
    // Back to the temp file's creation, on the same thread.
    std::size_t opened = at;
    while (opened-- > 0) {
        const Call& c = calls[opened];
        if (c.thread == rename.thread && c.name == "openat" && Quoted(c, temp)) break;
    }
    if (opened > at) return "the temp file " + temp + " was never opened";
    const Call& open = calls[opened];
    if (open.args.find("O_EXCL") == std::string::npos ||
        open.args.find("O_NOFOLLOW") == std::string::npos) {
        return "the temp file was not opened as a new file without following links: " + open.args;
    }
    const long fd = open.result;
    long written = 0;
    bool synced = false;
    bool closed = false;
    for (std::size_t i = opened + 1; i < at; ++i) {
        const Call& c = calls[i];
        if (c.thread != rename.thread || FdOf(c) != fd) continue;
        if (closed) return "descriptor " + std::to_string(fd) + " used after its close";
        if (c.name == "write") {
            if (synced) return "written after its fsync";
            written += c.result;
        } else if (c.name == "fsync" || c.name == "fdatasync") {
            synced = c.result == 0;
        } else if (c.name == "close") {
            if (!synced) return "closed before it was fsynced";
            closed = true;
        }
    }
    if (written <= 0) return "nothing was written to the temp file";
    if (!synced) return "the temp file was not fsynced before the rename";
    // After the rename, the folder is opened and fsynced before anything else is saved.
    long folder = -1;
    for (std::size_t i = at + 1; i < calls.size(); ++i) {
        const Call& c = calls[i];
        if (c.thread != rename.thread) continue;
        if (c.name.rfind("rename", 0) == 0) break;
        if (c.name == "openat" && Quoted(c, dir)) folder = c.result;
        if (folder >= 0 && (c.name == "fsync" || c.name == "fdatasync") && FdOf(c) == folder) {
            return c.result == 0 ? "" : "the folder's fsync failed";
        }
    }
    return "the folder was not fsynced after the rename";
}

// The first rename after calls[from] on `thread` whose target is `target`; calls.size() if
// none.
std::size_t NextRenameTo(const std::vector<Call>& calls, std::size_t from, int thread,
                         const std::string& target) {
    for (std::size_t i = from + 1; i < calls.size(); ++i) {
        const Call& c = calls[i];
        if (c.thread == thread && c.name.rfind("rename", 0) == 0 &&
            c.args.find(", \"" + target + "\"") != std::string::npos) {
            return i;
        }
    }
    return calls.size();
}

// What is wrong with moving the unreadable original aside at calls[at]; empty when nothing
// is. Its replacement must be whole on disk first: the gap without a prefs file is then one
// rename, and a crash in it leaves the new file complete beside the moved original.
std::string CheckMoveAside(const std::vector<Call>& calls, std::size_t at,
                           const std::string& prefs) {
    const Call& move = calls[at];
    if (move.result != 0) return "the move failed";
    const std::size_t replaced = NextRenameTo(calls, at, move.thread, prefs);
    if (replaced == calls.size()) return "nothing was renamed into the original's place";
    const std::string& args = calls[replaced].args;
    const std::string temp = args.substr(1, args.find('"', 1) - 1);
    std::size_t opened = at;
    while (opened-- > 0) {
        const Call& c = calls[opened];
        if (c.thread == move.thread && c.name == "openat" && Quoted(c, temp)) break;
    }
    if (opened > at) return "moved aside before its replacement " + temp + " was created";
    long written = 0;
    bool synced = false;
    bool closed = false;
    for (std::size_t i = opened + 1; i < at; ++i) {
        const Call& c = calls[i];
        if (c.thread != move.thread || FdOf(c) != calls[opened].result) continue;
        if (c.name == "write") written += c.result;
        if (c.name == "fsync" || c.name == "fdatasync") synced = c.result == 0;
        if (c.name == "close") closed = true;
    }
    if (written <= 0) return "moved aside before its replacement was written";
    if (!synced) return "moved aside before its replacement was fsynced";
    if (!closed) return "moved aside before its replacement was closed";
    return "";
}

// A headless game run under strace, in a folder of its own that stays when a check failed.
class FilePrefsSyscallTest : public ::testing::Test {
  protected:
    void SetUp() override {
        strace_ = FindOnPath("strace");
        if (!strace_) GTEST_SKIP() << "no strace on this machine (scripts/setup installs it)";
        std::string pattern = ::testing::TempDir() + "critter-prefs-strace-XXXXXX";
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        root_ = pattern;
        dir_ = root_ + "/data";
        prefs_ = dir_ + "/prefs";
    }
    void TearDown() override {
        if (root_.empty() || HasFailure()) return;  // the trace stays for a look
        std::error_code ec;
        fs::remove_all(root_, ec);
    }

    // The game's exit code and the calls it made, or none when strace cannot trace here.
    std::optional<std::vector<Call>> Trace(std::vector<std::string> game) {
        std::vector<std::string> argv = {
            *strace_,
            "-f",
            "-qq",
            "-o",
            trace(),
            "-e",
            "trace=openat,write,fsync,fdatasync,close,rename,renameat,renameat2",
            "-e",
            "signal=none",
            CRITTER_GAME_EXE};
        argv.insert(argv.end(), game.begin(), game.end());
        argv.insert(argv.end(), {"--prefs", prefs_});
        code_ = RunProgram(argv, root_ + "/output");
        std::vector<Call> calls = ReadTrace(trace());
        if (code_ != 0 && calls.empty()) return std::nullopt;
        return calls;
    }
    std::string trace() const { return root_ + "/trace"; }
    std::string output() const { return ReadText(root_ + "/output"); }

    std::optional<std::string> strace_;
    std::string root_;
    std::string dir_;
    std::string prefs_;
    int code_ = -1;
};

TEST_F(FilePrefsSyscallTest,
       EverySaveFsyncsItsTempFileBeforeTheRenameAndTheFolderAfterOffTheFrameThread) {
    // One level played: a save after the level's start, one at its end, the last at exit.
    const std::optional<std::vector<Call>> traced =
        Trace({"--headless", "--autoplay", "--start-level", "1", "--levels", "1", "--seed", "1"});
    if (!traced) GTEST_SKIP() << "strace cannot trace here (ptrace refused?)";
    const std::vector<Call>& calls = *traced;
    ASSERT_EQ(code_, 0) << output();
    ASSERT_FALSE(calls.empty());
    const int frameThread = calls.front().thread;  // the process's first thread is main()'s

    int saves = 0;
    for (std::size_t i = 0; i < calls.size(); ++i) {
        const Call& c = calls[i];
        if (c.name.rfind("rename", 0) != 0 ||
            c.args.find(", \"" + prefs_ + "\"") == std::string::npos) {
            continue;
        }
        ++saves;
        SCOPED_TRACE("save " + std::to_string(saves));
        EXPECT_EQ(CheckSave(calls, i, dir_, prefs_, frameThread), "");
    }
    EXPECT_GE(saves, 2) << calls.size() << " calls traced in " << trace();
}

TEST_F(FilePrefsSyscallTest, AnUnreadableOriginalIsMovedAsideOnlyOnceItsReplacementIsOnDisk) {
    // A file past the size cap cannot be read, even by root. Sparse: it takes no disk space.
    ASSERT_TRUE(fs::create_directories(dir_));
    std::ofstream(prefs_) << "level=3\n";
    fs::resize_file(prefs_, (8u << 20) + 1);
    // Two frames: the one save is the one at exit.
    const std::optional<std::vector<Call>> traced = Trace({"--headless", "--frames", "2"});
    if (!traced) GTEST_SKIP() << "strace cannot trace here (ptrace refused?)";
    const std::vector<Call>& calls = *traced;
    ASSERT_EQ(code_, 0) << output();
    const int frameThread = calls.front().thread;

    const std::string moveArgs = '"' + prefs_ + "\", \"" + prefs_ + ".bad\"";
    int moves = 0;
    for (std::size_t i = 0; i < calls.size(); ++i) {
        const Call& c = calls[i];
        if (c.name.rfind("rename", 0) != 0 || c.args != moveArgs) continue;
        ++moves;
        EXPECT_EQ(CheckMoveAside(calls, i, prefs_), "");
        const std::size_t saved = NextRenameTo(calls, i, c.thread, prefs_);
        if (saved < calls.size()) {
            EXPECT_EQ(CheckSave(calls, saved, dir_, prefs_, frameThread), "");
        }
    }
    EXPECT_EQ(moves, 1) << calls.size() << " calls traced in " << trace();
    EXPECT_EQ(fs::file_size(prefs_ + ".bad"), (8u << 20) + 1);
    EXPECT_EQ(ReadText(prefs_ + ".bad").rfind("level=3\n", 0), 0u);
    EXPECT_EQ(ReadText(prefs_).rfind("maxlevel=", 0), 0u);
}

}  // namespace
}  // namespace engine
