// How a headless game ends when asked to: a signal (Ctrl-C, kill, a closed terminal) ends the
// run between frames with its progress saved and exit code 0, and no run ends before its
// last save is on disk.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <filesystem>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "tests/app/GameProcess.h"

namespace game {
namespace {

namespace fs = std::filesystem;

using testing::ReadText;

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

}  // namespace
}  // namespace game
