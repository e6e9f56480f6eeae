// A --prefs path that is no prefs file (a folder, a FIFO, a device) ends the game at once with
// one line and exit code 2, before anything is made: nothing is renamed, moved or written
// there, and no log file appears beside it.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>

#include "tests/app/GameProcess.h"

namespace game {
namespace {

namespace fs = std::filesystem;

class PrefsPathTest : public ::testing::Test {
  protected:
    void SetUp() override {
        std::string pattern = ::testing::TempDir() + "critter-prefspath-XXXXXX";
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        dir_ = pattern;
        fs::create_directories(dir_ / "out");
        fs::create_directories(dir_ / "data");
        prefs_ = dir_ / "data/prefs";
    }
    void TearDown() override {
        std::error_code ec;
        fs::remove_all(dir_, ec);
    }

    // Every entry of the prefs folder with its type: what the refused run must leave alone.
    std::set<std::string> Listing() const {
        std::set<std::string> entries;
        for (const auto& e : fs::recursive_directory_iterator(dir_ / "data")) {
            entries.insert(fs::relative(e.path(), dir_).string() + " " +
                           std::to_string(static_cast<int>(e.symlink_status().type())));
        }
        return entries;
    }

    // Runs a headless game on the prefs path and checks it was refused and left as it was.
    void ExpectRefused(const std::string& says) {
        const std::set<std::string> before = Listing();
        const int code = testing::WaitForGame(testing::StartGame(
            dir_ / "out", {"--headless", "--frames", "3", "--seed", "1", "--prefs", prefs_}));
        const std::string err = testing::ReadText(dir_ / "out/stderr");
        EXPECT_EQ(code, 2) << err;
        EXPECT_EQ(err, "critter-link error: prefs: refusing " + prefs_.string() + ": " + says +
                           ", not a prefs file; nothing is read or written there (--prefs names "
                           "a file)\n");
        EXPECT_EQ(testing::ReadText(dir_ / "out/stdout"), "");
        EXPECT_EQ(Listing(), before);
    }

    fs::path dir_;
    fs::path prefs_;
};

TEST_F(PrefsPathTest, AFolderAsThePrefsPathIsRefusedWithExitCodeTwoAndKeepsEveryFileInIt) {
    fs::create_directories(prefs_ / "other-app");
    std::ofstream(prefs_ / "other-app/data") << "someone else's";
    ExpectRefused("it is a folder");
    EXPECT_EQ(testing::ReadText(prefs_ / "other-app/data"), "someone else's");
}

TEST_F(PrefsPathTest, AFifoAsThePrefsPathIsRefusedWithExitCodeTwoAndNeverOpened) {
    ASSERT_EQ(::mkfifo(prefs_.c_str(), 0644), 0);
    ExpectRefused("it is a FIFO");
}

TEST_F(PrefsPathTest, ADeviceAsThePrefsPathIsRefusedWithExitCodeTwoAndStaysThatDevice) {
    // The node of /dev/null, in the test's own folder.
    if (::mknod(prefs_.c_str(), S_IFCHR | 0666, makedev(1, 3)) != 0) {
        ASSERT_NE(::geteuid(), 0u) << "root cannot make a device node: " << std::strerror(errno);
        GTEST_SKIP() << "only root can make the device node this case needs";
    }
    ExpectRefused("it is a device");
    struct stat st {};
    ASSERT_EQ(::lstat(prefs_.c_str(), &st), 0);
    EXPECT_TRUE(S_ISCHR(st.st_mode));
    EXPECT_EQ(st.st_rdev, makedev(1, 3));
}

}  // namespace
}  // namespace game
