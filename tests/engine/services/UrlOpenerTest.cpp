// The web-page opener: spawned without a shell and reaped once it exits, so taps on the
// store links leave no zombie processes behind.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "engine/services/App.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

// A stand-in for xdg-open first on the PATH: it notes its process id and the address it
// was given, then exits at once, as the real one does once the browser has the address.
class UrlOpenerTest : public ::testing::Test {
  protected:
    void SetUp() override {
        dir_ = fs::path(::testing::TempDir()) / "url-opener";
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        const fs::path script = dir_ / "xdg-open";
        std::ofstream(script) << "#!/bin/sh\necho $$ >> '" << (dir_ / "pids").string()
                              << "'\necho \"$1\" >> '" << (dir_ / "urls").string() << "'\n";
        fs::permissions(script, fs::perms::owner_all);
        const char* path = std::getenv("PATH");
        savedPath_ = path ? path : "";
        setenv("PATH", (dir_.string() + ":" + savedPath_).c_str(), 1);
        engine::App::SetUrlHandler(nullptr);
    }
    void TearDown() override {
        setenv("PATH", savedPath_.c_str(), 1);
        fs::remove_all(dir_);
    }

    std::vector<std::string> Lines(const char* file) const {
        std::vector<std::string> lines;
        std::ifstream in(dir_ / file);
        for (std::string line; std::getline(in, line);) lines.push_back(line);
        return lines;
    }
    // Until `n` openers have written their line, or a few seconds have passed.
    std::vector<std::string> WaitForOpeners(std::size_t n) const {
        const auto until = Clock::now() + std::chrono::seconds(10);
        while (Lines("urls").size() < n && Clock::now() < until) {
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        return Lines("pids");
    }
    static bool Gone(const std::string& pid) {
        struct stat st {};
        return stat(("/proc/" + pid).c_str(), &st) != 0;
    }

    fs::path dir_;
    std::string savedPath_;
};

TEST_F(UrlOpenerTest, OpenersThatHaveExitedAreReapedByTheFrameLoopsCall) {
    ASSERT_TRUE(engine::App::OpenUrl("https://store.example/details?id=a"));
    ASSERT_TRUE(engine::App::OpenUrl("https://store.example/developer?id=b"));
    const std::vector<std::string> pids = WaitForOpeners(2);
    ASSERT_EQ(pids.size(), 2u);
    // The two openers run side by side, so their lines land in either order.
    std::vector<std::string> urls = Lines("urls");
    std::sort(urls.begin(), urls.end());
    EXPECT_EQ(urls, (std::vector<std::string>{"https://store.example/details?id=a",
                                              "https://store.example/developer?id=b"}));
    // An exited child stays in the process table (a zombie) until its parent waits for it.
    const auto until = Clock::now() + std::chrono::seconds(10);
    while ((!Gone(pids[0]) || !Gone(pids[1])) && Clock::now() < until) {
        engine::App::ReapOpeners();
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    EXPECT_TRUE(Gone(pids[0])) << "opener " << pids[0] << " was never reaped";
    EXPECT_TRUE(Gone(pids[1])) << "opener " << pids[1] << " was never reaped";
}

}  // namespace
