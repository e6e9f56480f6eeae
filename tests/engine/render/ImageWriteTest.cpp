// Screenshot output: a PNG is written whole or not at all, and a failed write says so.
#include "engine/render/ImageWrite.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>

#include <csignal>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <ostream>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "engine/services/Log.h"

namespace {

namespace fs = std::filesystem;
using engine::Log;
using engine::LogLevel;

constexpr int kSide = 128;

// Noise, so the PNG is about as large as the pixels and a small size limit cuts it short.
std::vector<uint8_t> Noise() {
    std::vector<uint8_t> pixels(static_cast<std::size_t>(kSide * kSide * 3));
    std::mt19937 rng(7);
    for (uint8_t& p : pixels) p = static_cast<uint8_t>(rng());
    return pixels;
}

class ImageWriteTest : public ::testing::Test {
  protected:
    void SetUp() override {
        dir_ = fs::path(::testing::TempDir()) /
               ("image-write-" +
                std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        Log::SetCapture([this](LogLevel level, std::string_view line) {
            if (level == LogLevel::Error) errors_.emplace_back(line);
        });
    }
    void TearDown() override {
        Log::SetCapture(nullptr);
        fs::remove_all(dir_);
    }

    fs::path dir_;
    std::vector<std::string> errors_;
    const std::vector<uint8_t> pixels_ = Noise();
};

TEST_F(ImageWriteTest, AWholeImageIsWrittenAsAPngWithoutAnError) {
    const fs::path shot = dir_ / "shot.png";
    ASSERT_TRUE(engine::WritePng(shot.string(), kSide, kSide, 3, pixels_.data()));
    std::ifstream in(shot, std::ios::binary);
    char signature[8] = {};
    in.read(signature, sizeof signature);
    EXPECT_EQ(std::string(signature, 8), std::string("\x89PNG\r\n\x1a\n", 8));
    EXPECT_GT(fs::file_size(shot), static_cast<std::uintmax_t>(kSide * kSide));
    EXPECT_TRUE(errors_.empty());
}

// Every way the bytes may not all reach the file: one error line naming the file, false,
// and no partial file left behind (a device is left as it is).
struct Failure {
    const char* name;
    std::function<std::string(const fs::path& dir)> path;  // where to write
    std::function<void()> during;                          // set up before the write
    std::function<void()> after;                           // undone after it
    bool regularFile;
    friend void PrintTo(const Failure& f, std::ostream* os) { *os << f.name; }
};

class ImageWriteFailureTest : public ImageWriteTest,
                              public ::testing::WithParamInterface<Failure> {};

TEST_P(ImageWriteFailureTest, FailsWithOneErrorLineAndLeavesNoPartialFile) {
    const Failure& c = GetParam();
    const std::string path = c.path(dir_);
    c.during();
    const bool written = engine::WritePng(path, kSide, kSide, 3, pixels_.data());
    c.after();
    EXPECT_FALSE(written);
    ASSERT_EQ(errors_.size(), 1u);
    EXPECT_NE(errors_[0].find(path), std::string::npos) << errors_[0];
    if (c.regularFile) {
        EXPECT_FALSE(fs::exists(path)) << "a partial file was left at " << path;
    } else {
        struct stat st {};
        ASSERT_EQ(stat(path.c_str(), &st), 0);
        EXPECT_TRUE(S_ISCHR(st.st_mode)) << "the device was replaced";
    }
}

// Files may grow to this many bytes while a limit is set: the PNG is cut short.
constexpr rlim_t kSizeLimit = 4096;
rlimit g_savedLimit{};

INSTANTIATE_TEST_SUITE_P(
    ImageWrite, ImageWriteFailureTest,
    ::testing::Values(
        // Every write fails (a full disk in miniature).
        Failure{"FullDevice", [](const fs::path&) { return std::string("/dev/full"); }, [] {},
                [] {}, false},
        // The first bytes are written, the rest refused: what a disk filling up does.
        Failure{"FileCutShort", [](const fs::path& d) { return (d / "cut.png").string(); },
                [] {
                    std::signal(SIGXFSZ, SIG_IGN);
                    getrlimit(RLIMIT_FSIZE, &g_savedLimit);
                    rlimit small = g_savedLimit;
                    small.rlim_cur = kSizeLimit;
                    setrlimit(RLIMIT_FSIZE, &small);
                },
                [] {
                    setrlimit(RLIMIT_FSIZE, &g_savedLimit);
                    std::signal(SIGXFSZ, SIG_DFL);
                },
                true},
        Failure{"NoSuchFolder",
                [](const fs::path& d) { return (d / "missing" / "shot.png").string(); }, [] {},
                [] {}, true}),
    [](const ::testing::TestParamInfo<Failure>& info) { return std::string(info.param.name); });

}  // namespace
