// How a headless game ends when asked to: a signal (Ctrl-C, kill, a closed terminal) ends the
// run between frames with its progress saved and exit code 0, and no run ends before its
// last save is on disk. A reader that goes away (`| true`, `2>&1 | head -c1`, a tee ended with
// the game) never stops that save; when the save fails the game exits non-zero, its last line
// saying the progress since the last good save is lost and where it was to go.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "tests/app/GameProcess.h"

namespace game {
namespace {

namespace fs = std::filesystem;

using testing::ReadText;

// The last line of `text`, without its line end.
std::string LastLine(std::string text) {
    if (!text.empty() && text.back() == '\n') text.pop_back();
    return text.substr(text.rfind('\n') + 1);  // npos + 1 is 0: a single line
}

class SignalExitTest : public ::testing::Test {
  protected:
    void SetUp() override {
        std::string pattern = ::testing::TempDir() + "critter-signal-XXXXXX";
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        dir_ = pattern;
        prefs_ = dir_ / "data/prefs";
    }
    void TearDown() override {
        // A game left running by a failed check (one that never saved) ends with its test.
        for (const pid_t game : started_) {
            int status = 0;
            if (::waitpid(game, &status, WNOHANG) == 0) {
                ::kill(game, SIGKILL);
                ::waitpid(game, &status, 0);
            }
        }
        std::error_code ec;
        fs::remove_all(dir_, ec);
    }

    pid_t Start(std::vector<std::string> args, bool ignoreHangUp = false) {
        args.insert(args.end(), {"--prefs", prefs_.string()});
        const pid_t game = testing::StartGame(dir_, std::move(args), ignoreHangUp);
        started_.push_back(game);
        return game;
    }

    // Waits until the game has saved once, so it is well into its levels.
    bool WaitForFirstSave() const {
        for (int i = 0; i < 2000; ++i) {
            if (fs::exists(prefs_)) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        return false;
    }

    fs::path dir_;
    fs::path prefs_;
    std::vector<pid_t> started_;
};

// Enough levels that no signal arrives after the last.
const std::vector<std::string> kLongAutoplay = {"--headless", "--autoplay", "--start-level", "1",
                                                "--levels",   "10000",      "--seed",        "1"};

TEST_F(SignalExitTest, ATermIntOrHangUpEndsAHeadlessRunWithItsProgressSavedAndExitCodeZero) {
    for (const int signal : {SIGTERM, SIGINT, SIGHUP}) {
        SCOPED_TRACE(::strsignal(signal));
        std::error_code ec;
        fs::remove_all(dir_ / "data", ec);
        const pid_t game = Start(kLongAutoplay);
        ASSERT_GT(game, 0);
        ASSERT_TRUE(WaitForFirstSave());
        ASSERT_EQ(::kill(game, signal), 0);
        EXPECT_EQ(testing::WaitForGame(game), 0) << ReadText(dir_ / "stderr");
        const std::string err = ReadText(dir_ / "stderr");
        EXPECT_NE(err.find("interrupted by a signal"), std::string::npos) << err;
        EXPECT_EQ(err.find("error"), std::string::npos) << err;
        EXPECT_NE(ReadText(dir_ / "stdout").find("\"levels_won\":"), std::string::npos);
        const std::string saved = ReadText(prefs_);
        EXPECT_EQ(saved.rfind("level=", 0), 0u) << saved;
        EXPECT_EQ(saved.back(), '\n');
    }
}

TEST_F(SignalExitTest, AHangUpThatWasIgnoredAtStartStaysIgnored) {
    const pid_t game = Start(kLongAutoplay, /*ignoreHangUp=*/true);
    ASSERT_GT(game, 0);
    ASSERT_TRUE(WaitForFirstSave());
    ASSERT_EQ(::kill(game, SIGHUP), 0);
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    int status = 0;
    EXPECT_EQ(::waitpid(game, &status, WNOHANG), 0) << "the game ended on an ignored SIGHUP";
    ::kill(game, SIGTERM);
    EXPECT_EQ(testing::WaitForGame(game), 0);
}

TEST_F(SignalExitTest, ARunThatEndsBeforeAnyTimedSaveStillLeavesItsValuesOnDisk) {
    // Two frames are far less than the half second a change waits for its save: only the
    // save at exit can have written the defaults the first frame stored.
    ASSERT_EQ(testing::WaitForGame(Start({"--headless", "--frames", "2", "--seed", "1"})), 0)
        << ReadText(dir_ / "stderr");
    EXPECT_EQ(ReadText(prefs_), "maxlevel=1\nmusic=1\nsound=1\n");
}

TEST_F(SignalExitTest, AFinalSaveThatFailsEndsTheRunNonZeroWithALastLineSayingTheProgressIsLost) {
    // The folder cannot be made: the only save, the one at exit, fails.
    std::ofstream(dir_ / "data") << "a file where the folder should be";
    const int code = testing::WaitForGame(Start({"--headless", "--frames", "2", "--seed", "1"}));
    const std::string err = ReadText(dir_ / "stderr");
    EXPECT_NE(code, 0) << err;
    EXPECT_GT(code, 0) << "ended by a signal";
    EXPECT_EQ(LastLine(err),
              "critter-link error: prefs: the final save failed: progress since the last good "
              "save is lost; it was to go to " +
                  prefs_.string())
        << err;
    EXPECT_EQ(err.find("until the next change"), std::string::npos) << err;
}

TEST_F(SignalExitTest, AnInterruptedRunWhoseFinalSaveFailsDoesNotClaimItSavedAndExitsNonZero) {
    std::ofstream(dir_ / "data") << "a file where the folder should be";
    const pid_t game = Start(
        {"--headless", "--autoplay", "--start-level", "1", "--levels", "10000", "--seed", "1"});
    ASSERT_GT(game, 0);
    // Interrupted once a timed save has failed, so well into the run.
    bool failed = false;
    for (int i = 0; i < 2000 && !failed; ++i) {
        failed = ReadText(dir_ / "stderr").find("cannot save") != std::string::npos;
        if (!failed) std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    ASSERT_TRUE(failed) << ReadText(dir_ / "stderr");
    ASSERT_EQ(::kill(game, SIGTERM), 0);
    const int code = testing::WaitForGame(game);
    const std::string err = ReadText(dir_ / "stderr");
    EXPECT_GT(code, 0) << err;
    EXPECT_NE(err.find("interrupted by a signal"), std::string::npos) << err;
    EXPECT_EQ(err.find("after the final save"), std::string::npos) << err;
    EXPECT_NE(LastLine(err).find("progress since the last good save is lost"), std::string::npos)
        << err;
}

// Runs an autoplay of three levels whose stdout (and with `stderrToo` its stderr) is a pipe
// the test reads `take` bytes of, then closes, as `| true` and `2>&1 | head -c1` do.
int RunIntoClosedPipe(const fs::path& dir, const fs::path& prefs, bool stderrToo,
                      std::size_t take) {
    int pipeFds[2];
    if (::pipe2(pipeFds, O_CLOEXEC) != 0) return -1000;
    const int err = stderrToo ? pipeFds[1]
                              : ::open((dir / "stderr").c_str(),
                                       O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    const pid_t game = testing::StartGameOn(
        pipeFds[1], err,
        {"--headless", "--autoplay", "--levels", "3", "--seed", "1", "--prefs", prefs.string()});
    ::close(pipeFds[1]);
    if (!stderrToo) ::close(err);
    char byte = 0;
    for (std::size_t got = 0; got < take;) {
        const ssize_t n = ::read(pipeFds[0], &byte, 1);
        if (n <= 0) break;
        got += static_cast<std::size_t>(n);
    }
    ::close(pipeFds[0]);
    return testing::WaitForGame(game);
}

TEST_F(SignalExitTest, AReaderThatGoesAwayNeverStopsTheFinalSave) {
    struct Case {
        const char* name;
        bool stderrToo;
        std::size_t take;
    };
    const Case cases[] = {
        {"| true", false, 0},
        {"2>&1 | true", true, 0},
        {"2>&1 | head -c1", true, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::error_code ec;
        fs::remove_all(dir_ / "data", ec);
        const int code = RunIntoClosedPipe(dir_, prefs_, c.stderrToo, c.take);
        EXPECT_EQ(code, 0) << (c.stderrToo ? "" : ReadText(dir_ / "stderr"));
        // Three levels won from the first: the fourth is open.
        const std::string saved = ReadText(prefs_);
        EXPECT_NE(saved.find("\nmaxlevel=4\n"), std::string::npos) << saved;
        EXPECT_NE(saved.find("\nstar3="), std::string::npos) << saved;
    }
}

TEST_F(SignalExitTest, ACtrlCThatAlsoEndsTheTeeReadingTheGameStillSavesAndExitsZero) {
    // `critter-link … 2>&1 | tee`: the Ctrl-C ends tee too, so every line the game writes
    // while it stops goes to a pipe without a reader.
    int pipeFds[2];
    ASSERT_EQ(::pipe2(pipeFds, O_CLOEXEC), 0);
    std::vector<std::string> args = kLongAutoplay;
    args.insert(args.end(), {"--prefs", prefs_.string()});
    const pid_t game = testing::StartGameOn(pipeFds[1], pipeFds[1], args);
    started_.push_back(game);
    ::close(pipeFds[1]);
    ASSERT_GT(game, 0);
    ASSERT_TRUE(WaitForFirstSave());
    ::close(pipeFds[0]);
    ASSERT_EQ(::kill(game, SIGINT), 0);
    EXPECT_EQ(testing::WaitForGame(game), 0);
    const std::string saved = ReadText(prefs_);
    EXPECT_EQ(saved.rfind("level=", 0), 0u) << saved;
}

}  // namespace
}  // namespace game
