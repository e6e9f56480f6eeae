// The one whole-file reader: bytes of a regular file up to the cap, anything else an error
// naming the file, and never a wait on a FIFO or a device.
#include "engine/assets/ReadFile.h"

#include <gtest/gtest.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "tests/Watchdog.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

// A number from a "name: value" line of a /proc file of this process; -1 when there is none.
long long ProcValue(const std::string& file, const std::string& name) {
    std::ifstream in(file);
    for (std::string line; std::getline(in, line);) {
        if (line.rfind(name + ":", 0) == 0) return std::atoll(line.c_str() + name.size() + 1);
    }
    return -1;
}

class ReadFileTest : public ::testing::Test {
  protected:
    void SetUp() override {
        std::string pattern = ::testing::TempDir() + "critter-readfile-XXXXXX";
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        dir_ = pattern;
    }
    void TearDown() override {
        std::error_code ec;
        fs::remove_all(dir_, ec);
    }
    std::string Write(const std::string& name, const std::string& bytes) {
        const std::string path = dir_ + "/" + name;
        std::ofstream(path, std::ios::binary) << bytes;
        return path;
    }

    // A FIFO or a device opened the usual way would block for good.
    test::Watchdog watchdog_{"a file open or read"};
    std::string dir_;
};

TEST_F(ReadFileTest, ARegularFileUpToTheCapIsReadWhole) {
    const std::string bytes("level=3\n\0\xff tail", 15);
    const FileBytes read = ReadFile(Write("prefs", bytes), bytes.size());
    ASSERT_TRUE(read.ok()) << read.error;
    EXPECT_EQ(read.text(), bytes);
    EXPECT_TRUE(read.error.empty());

    const FileBytes empty = ReadFile(Write("empty", ""), 0);
    ASSERT_TRUE(empty.ok()) << empty.error;
    EXPECT_TRUE(empty.bytes.empty());
}

TEST_F(ReadFileTest, WhatIsNotAReadableRegularFileUnderTheCapIsAnErrorNamingIt) {
    struct Case {
        const char* name;
        std::string (*make)(const std::string& dir);
        FileBytes::Status status;
        const char* reason;
    };
    const Case cases[] = {
        {"nothing there", [](const std::string& d) { return d + "/absent"; },
         FileBytes::Status::Missing, "No such file"},
        {"a file where a folder should be",
         [](const std::string& d) {
             std::ofstream(d + "/plain") << "x";
             return d + "/plain/prefs";
         },
         FileBytes::Status::Missing, "Not a directory"},
        {"a folder",
         [](const std::string& d) {
             fs::create_directory(d + "/folder");
             return d + "/folder";
         },
         FileBytes::Status::Failed, "a folder, not a file"},
        // Opened for reading in the usual way, a FIFO waits for a writer that never comes.
        {"a FIFO",
         [](const std::string& d) {
             ::mkfifo((d + "/fifo").c_str(), 0644);
             return d + "/fifo";
         },
         FileBytes::Status::Failed, "not a regular file"},
        // Read in the usual way, it never ends.
        {"a link to /dev/zero",
         [](const std::string& d) {
             fs::create_symlink("/dev/zero", d + "/zero");
             return d + "/zero";
         },
         FileBytes::Status::Failed, "not a regular file"},
        {"a file one byte over the cap",
         [](const std::string& d) {
             std::ofstream(d + "/big") << std::string(1025, 'x');
             return d + "/big";
         },
         FileBytes::Status::Failed, "larger than 1024 bytes"},
        // Sparse: the size alone refuses it, nothing is read.
        {"a sparse file of 4 GiB",
         [](const std::string& d) {
             std::ofstream(d + "/sparse") << "x";
             fs::resize_file(d + "/sparse", std::uintmax_t{4} << 30);
             return d + "/sparse";
         },
         FileBytes::Status::Failed, "larger than 1024 bytes"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = c.make(dir_);
        const FileBytes read = ReadFile(path, 1024);
        EXPECT_EQ(read.status, c.status);
        EXPECT_FALSE(read.ok());
        EXPECT_TRUE(read.bytes.empty());
        EXPECT_EQ(read.error.rfind(path + ": ", 0), 0u) << read.error;
        EXPECT_NE(read.error.find(c.reason), std::string::npos) << read.error;
    }
}

TEST_F(ReadFileTest, TheCapIsInMebibytesWhenItIsWholeOnes) {
    const std::string path = Write("sparse", "x");
    fs::resize_file(path, (2u << 20) + 1);
    EXPECT_NE(ReadFile(path, 2u << 20).error.find("larger than 2 MiB"), std::string::npos);
}

TEST_F(ReadFileTest, AFileHoldingMoreThanItsSizeSaysIsReadWholeAndStillCapped) {
    // The kernel's files say they are empty and are not.
    const std::string maps = "/proc/self/maps";
    if (!fs::exists(maps)) GTEST_SKIP() << "no " << maps;
    const FileBytes whole = ReadFile(maps, 16u << 20);
    ASSERT_TRUE(whole.ok()) << whole.error;
    EXPECT_NE(whole.text().find('\n'), std::string_view::npos);
    const FileBytes capped = ReadFile(maps, 16);
    EXPECT_EQ(capped.status, FileBytes::Status::Failed);
    EXPECT_EQ(capped.error, maps + ": larger than 16 bytes");
}

TEST_F(ReadFileTest, AFileThatKeepsGivingPastItsSizeIsReadNoFurtherThanTheCap) {
    // A file that grows while it is read (a log being written) gives more bytes than fstat
    // said, and may not end before the memory does. The kernel's list of this process's
    // mappings reads the same way: said to be empty, and as long as we make it, one line per
    // mapping. Pages mapped one by one, every other one locked, stay apart.
    const std::string maps = "/proc/self/maps";
    const std::string io = "/proc/thread-self/io";  // what this thread has read, in rchar
    if (!fs::exists(maps) || ProcValue(io, "rchar") < 0)
        GTEST_SKIP() << "no " << maps << " or " << io;
    const long page = ::sysconf(_SC_PAGESIZE);
    constexpr int kPages = 4000;
    void* const pages = ::mmap(nullptr, static_cast<std::size_t>(page) * kPages, PROT_READ,
                               MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
    ASSERT_NE(pages, MAP_FAILED);
    for (int i = 1; i < kPages; i += 2) {
        ASSERT_EQ(::mprotect(static_cast<char*>(pages) + i * page, page, PROT_NONE), 0);
    }
    constexpr std::size_t kCap = 4096;
    const long long before = ProcValue(io, "rchar");
    const FileBytes capped = ReadFile(maps, kCap);
    const long long taken = ProcValue(io, "rchar") - before;
    const FileBytes whole = ReadFile(maps, 64u << 20);
    ::munmap(pages, static_cast<std::size_t>(page) * kPages);

    ASSERT_TRUE(whole.ok()) << whole.error;
    ASSERT_GT(whole.bytes.size(), 40 * kCap) << "the list is too short to tell";
    EXPECT_EQ(capped.error, maps + ": larger than 4096 bytes");
    // The buffer doubles (below 64 KiB), so the last read may end up to the cap past it;
    // the first look at the count is counted too.
    EXPECT_GT(taken, static_cast<long long>(kCap));
    EXPECT_LE(taken, static_cast<long long>(2 * kCap + 1024))
        << "bytes read of a " << whole.bytes.size() << "-byte list";
    std::printf("capped at %zu bytes: %lld bytes read of a %zu-byte list\n", kCap, taken,
                whole.bytes.size());
}

}  // namespace
}  // namespace engine
