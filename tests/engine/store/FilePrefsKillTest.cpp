// Killing the game mid-save: a child process saves two known versions in turn and is
// SIGKILLed at random moments; the prefs file must always be one whole version.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "engine/services/Log.h"
#include "engine/store/FilePrefs.h"
#include "tests/Watchdog.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Every line differs between the two and their lengths differ, so a file stitched from both
// or cut short matches neither.
FilePrefs::Values Version(int which) {
    FilePrefs::Values v;
    for (int level = 1; level <= 200; ++level) {
        v["star" + std::to_string(level)] = which == 0 ? level % 4 : 1000 * level + 7;
    }
    v["level"] = which == 0 ? 3 : 123456;
    return v;
}

// The child: saves the two versions in turn, as fast as it can, until it is killed.
[[noreturn]] void SaveForever(const std::string& path, int readyFd) {
    const FilePrefs::Values versions[] = {Version(0), Version(1)};
    FilePrefs prefs(path);
    (void)!::write(readyFd, "r", 1);
    for (unsigned n = 1;; ++n) {
        for (const auto& [key, value] : versions[n % 2]) prefs.SetInt(key, value);
        prefs.Flush();
    }
}

class FilePrefsKillTest : public ::testing::Test {
  protected:
    void SetUp() override {
        std::string pattern = ::testing::TempDir() + "critter-prefs-kill-XXXXXX";
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        dir_ = pattern;
        path_ = dir_ + "/prefs";
        Log::SetCapture([this](LogLevel level, std::string_view line) {
            if (level == LogLevel::Error) errors_.emplace_back(line);
        });
    }
    void TearDown() override {
        Log::SetCapture(nullptr);
        std::error_code ec;
        fs::remove_all(dir_, ec);
    }

    // Seconds one save of a version takes here, so the kills can be spread over a few saves
    // whatever the disk.
    double SaveSeconds() {
        const std::string probe = dir_ + "/probe";
        FilePrefs prefs(probe);
        const FilePrefs::Values versions[] = {Version(0), Version(1)};
        const auto t0 = std::chrono::steady_clock::now();
        constexpr int kSaves = 20;
        for (int n = 0; n < kSaves; ++n) {
            for (const auto& [key, value] : versions[n % 2]) prefs.SetInt(key, value);
            prefs.Flush();
        }
        const std::chrono::duration<double> took = std::chrono::steady_clock::now() - t0;
        fs::remove(probe);
        return took.count() / kSaves;
    }

    std::set<std::string> Listing() const {
        std::set<std::string> names;
        for (const auto& e : fs::directory_iterator(dir_)) names.insert(e.path().filename());
        return names;
    }

    std::string dir_;
    std::string path_;
    std::vector<std::string> errors_;
};

TEST_F(FilePrefsKillTest, AKillAtAnyMomentOfASaveLeavesTheOldOrTheNewWholeFile) {
    const std::string texts[] = {[] {
                                     std::string t;
                                     FilePrefs::Serialize(Version(0), t);
                                     return t;
                                 }(),
                                 [] {
                                     std::string t;
                                     FilePrefs::Serialize(Version(1), t);
                                     return t;
                                 }()};
    const FilePrefs::Values values[] = {Version(0), Version(1)};
    {
        std::ofstream out(path_, std::ios::binary);
        out << texts[0];
    }
    const double save = [this] {
        test::Watchdog watchdog("the probe's saves");
        return SaveSeconds();
    }();
    // From before the first save ends to a few saves in.
    const auto longest = std::chrono::microseconds(static_cast<long>(save * 4e6) + 200);
    std::mt19937 rng(7);
    std::uniform_int_distribution<long> delay(0, longest.count());

    int seen[2] = {0, 0};
    int tempLeft = 0;
    int tempPartial = 0;
    constexpr int kKills = 200;
    for (int kill = 0; kill < kKills; ++kill) {
        SCOPED_TRACE("kill " + std::to_string(kill));
        int ready[2];
        ASSERT_EQ(::pipe(ready), 0);
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            ::close(ready[0]);
            SaveForever(path_, ready[1]);
        }
        test::Watchdog watchdog("the saving child's start and end, and the reload after it");
        watchdog.Watch(child);
        ::close(ready[1]);
        char byte = 0;
        ASSERT_EQ(::read(ready[0], &byte, 1), 1);
        ::close(ready[0]);
        std::this_thread::sleep_for(std::chrono::microseconds(delay(rng)));
        ASSERT_EQ(::kill(child, SIGKILL), 0);
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);

        const std::string bytes = ReadFile(path_);
        const int which = bytes == texts[0] ? 0 : bytes == texts[1] ? 1 : -1;
        ASSERT_NE(which, -1) << "the file is neither version (" << bytes.size() << " bytes)";
        ++seen[which];

        // Only the file, the lock and at most the one temp file of the save that was cut
        // short; the next start clears it, so nothing piles up across kills.
        std::vector<std::string> temps;
        for (const std::string& name : Listing()) {
            if (name.rfind("prefs.tmp.", 0) == 0) temps.push_back(name);
        }
        ASSERT_LE(temps.size(), 1u) << temps.front();
        if (!temps.empty()) {
            ++tempLeft;
            const std::string temp = ReadFile(dir_ + "/" + temps.front());
            if (temp != texts[0] && temp != texts[1]) ++tempPartial;
        }
        std::set<std::string> others = Listing();
        others.erase("prefs");
        others.erase("prefs.lock");
        others.erase("probe.lock");
        for (const std::string& name : temps) others.erase(name);
        ASSERT_TRUE(others.empty()) << *others.begin();

        // The next start reads the whole version, never the temp file beside it.
        errors_.clear();
        FilePrefs reloaded(path_);
        for (const auto& [key, value] : values[which]) {
            ASSERT_EQ(reloaded.GetInt(key, -1), value) << key;
        }
        EXPECT_FALSE(reloaded.HasKey("~absent"));
        EXPECT_TRUE(errors_.empty()) << errors_.front();
        for (const std::string& name : temps) EXPECT_EQ(Listing().count(name), 0u) << name;
    }
    std::printf(
        "%d kills, one save %.0f us: %d old, %d new whole files; %d left a temp file, "
        "%d of them partial\n",
        kKills, save * 1e6, seen[0], seen[1], tempLeft, tempPartial);
    // Kills landed across saves, not all before the first or long after.
    EXPECT_GT(seen[0], 0);
    EXPECT_GT(seen[1], 0);
}

}  // namespace
}  // namespace engine
