// The log file beside the prefs: every run appends to it, and something that is no regular
// file in its place (a FIFO, a folder, a device) is left alone with one line saying so
// while the game runs on, never stalling its start.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "tests/app/GameProcess.h"

namespace game {
namespace {

namespace fs = std::filesystem;

class LogFileTest : public ::testing::Test {
  protected:
    void SetUp() override {
        std::string pattern = ::testing::TempDir() + "critter-log-XXXXXX";
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        dir_ = pattern;
        fs::create_directories(dir_ / "data");
        log_ = dir_ / "data/critter-link.log";
    }
    void TearDown() override {
        std::error_code ec;
        fs::remove_all(dir_, ec);
    }

    int Run() {
        return testing::WaitForGame(
            testing::StartGame(dir_, {"--headless", "--frames", "3", "--seed", "1", "--prefs",
                                      (dir_ / "data/prefs").string()}));
    }
    std::string Err() const { return testing::ReadText(dir_ / "stderr"); }

    fs::path dir_;
    fs::path log_;
};

TEST_F(LogFileTest, EachRunAppendsToTheLogAndKeepsWhatEarlierRunsWrote) {
    std::ofstream(log_) << "info: an earlier run\n";
    ASSERT_EQ(Run(), 0) << Err();
    const std::string once = testing::ReadText(log_);
    ASSERT_EQ(Run(), 0) << Err();
    const std::string twice = testing::ReadText(log_);
    EXPECT_EQ(once.rfind("info: an earlier run\n", 0), 0u) << once;
    EXPECT_GT(once.size(), std::string("info: an earlier run\n").size()) << once;
    EXPECT_EQ(twice.rfind(once, 0), 0u) << twice;
    EXPECT_GT(twice.size(), once.size()) << twice;
    EXPECT_EQ(Err().find("no log file"), std::string::npos) << Err();
}

TEST_F(LogFileTest, AFifoAFolderOrADeviceInPlaceOfTheLogIsLeftAloneAndTheGameRunsOn) {
    enum class Kind { Fifo, Folder, DevNull };
    const Kind kinds[] = {Kind::Fifo, Kind::Folder, Kind::DevNull};
    const char* const kNames[] = {"a FIFO", "a folder", "a link to /dev/null"};
    for (const Kind kind : kinds) {
        SCOPED_TRACE(kNames[static_cast<int>(kind)]);
        fs::remove_all(log_);
        switch (kind) {
            case Kind::Fifo:
                ASSERT_EQ(::mkfifo(log_.c_str(), 0644), 0);
                break;
            case Kind::Folder:
                fs::create_directory(log_);
                break;
            case Kind::DevNull:
                fs::create_symlink("/dev/null", log_);
                break;
        }
        // A game stuck opening the FIFO ends by its alarm, which shows here as a signal.
        EXPECT_EQ(Run(), 0) << Err();
        const std::string err = Err();
        EXPECT_NE(err.find("info: no log file: cannot open " + log_.string()), std::string::npos)
            << err;
        EXPECT_EQ(err.find("error"), std::string::npos) << err;
        EXPECT_EQ(fs::symlink_status(log_).type(), kind == Kind::Fifo     ? fs::file_type::fifo
                                                   : kind == Kind::Folder ? fs::file_type::directory
                                                                          : fs::file_type::symlink);
    }
}

}  // namespace
}  // namespace game
