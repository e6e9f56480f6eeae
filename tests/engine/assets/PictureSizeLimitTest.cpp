// Pictures are refused by the size they state before any pixel is decoded: a small file
// can state a size that decodes to gigabytes.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/assets/Resources.h"
#include "engine/render/ImageWrite.h"
#include "engine/services/Log.h"
#include "tests/engine/assets/FolderManifest.h"

namespace {

namespace fs = std::filesystem;
using engine::Resources;

// Writes PNG files into a temporary folder, loads them through Resources and checks which are
// refused and how that is reported. Resources and the log capture are shared by the whole process,
// so SetUp saves or replaces their state and TearDown puts it back. Each writer lists the folder
// again in its manifest, so a picture is refused for its size and not for being unlisted.
class PictureSizeLimitTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // The process id keeps test runs going on at the same time out of each other's folder.
        root_ = fs::temp_directory_path() / ("critter-picture-size-" + std::to_string(::getpid()));
        fs::create_directories(root_ / "Set");
        savedRoot_ = Resources::root();
        Resources::Clear();
        Resources::SetRoot(root_.string());
        engine::Log::SetCapture([this](engine::LogLevel level, std::string_view line) {
            if (level == engine::LogLevel::Error) errors_.emplace_back(line);
        });
    }
    void TearDown() override {
        // The capture holds a pointer to this fixture, so it has to go before the fixture does.
        engine::Log::SetCapture(nullptr);
        Resources::Clear();
        Resources::SetRoot(savedRoot_);
        fs::remove_all(root_);
    }

    std::string PathOf(const std::string& name) const {
        return (root_ / "Set" / (name + ".png")).string();
    }
    // A real picture, every pixel there.
    void Write(const std::string& name, int width, int height) {
        // The cast comes first so that the whole product is computed as size_t rather than int.
        const std::vector<uint8_t> rgba(static_cast<std::size_t>(width) * height * 4, 200);
        ASSERT_TRUE(engine::WritePng(PathOf(name), width, height, 4, rgba.data()));
        engine::test::WriteManifestOf(root_);
    }
    // A header stating the size, then a few bytes of pixel data: a few dozen bytes in all.
    void WriteHeaderOnly(const std::string& name, uint32_t width, uint32_t height) {
        std::vector<uint8_t> b = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n',
                                  0,    0,   0,   13,  'I',  'H',  'D',  'R'};
        // PNG stores numbers with the high byte first: 16000 is 0x3E80 and goes out as 0, 0, 0x3E,
        // 0x80.
        for (const uint32_t v : {width, height}) {
            for (int shift = 24; shift >= 0; shift -= 8) b.push_back(uint8_t(v >> shift));
        }
        b.insert(b.end(), {8, 6, 0, 0, 0});  // RGBA, 8 bits
        // The header's checksum is made good, so only the size can be what is refused.
        uint32_t crc = 0xffffffffu;
        // A PNG checksum covers a chunk's type and data but not its length, so it starts after the
        // 8 signature bytes and the 4 length bytes and runs over 4 + 13 bytes.
        for (std::size_t i = 12; i < b.size(); ++i) {
            crc ^= b[i];
            for (int bit = 0; bit < 8; ++bit) crc = (crc >> 1) ^ ((crc & 1) ? 0xedb88320u : 0u);
        }
        crc ^= 0xffffffffu;
        for (int shift = 24; shift >= 0; shift -= 8) b.push_back(uint8_t(crc >> shift));
        b.insert(b.end(),
                 {0, 0, 0, 8, 'I', 'D', 'A', 'T', 0x78, 0x9c, 0x63, 0, 0, 0, 1, 0, 0, 0, 0, 0});
        b.insert(b.end(), {0, 0, 0, 0, 'I', 'E', 'N', 'D', 0xae, 0x42, 0x60, 0x82});
        // The temporary stream closes at the end of this statement, so the bytes are on disk when
        // the manifest reads the file back for its size and digest.
        std::ofstream(PathOf(name), std::ios::binary)
            .write(reinterpret_cast<const char*>(b.data()), static_cast<std::streamsize>(b.size()));
        engine::test::WriteManifestOf(root_);
    }

    fs::path root_;
    std::string savedRoot_;
    std::vector<std::string> errors_;
};

// The thin pictures hold few pixels, so it is the side that is limited and not the area; 8192
// itself still loads. At 4 bytes a pixel, 16000 x 16000 would decode to 1,024,000,000 bytes.
TEST_F(PictureSizeLimitTest, APictureOver8192PixelsOnASideIsRefusedByNameAndSizeBeforeDecoding) {
    Write("a-wide", 8193, 1);
    Write("b-tall", 1, 8193);
    Write("c-largest", 8192, 2);
    WriteHeaderOnly("d-16k-square", 16000, 16000);
    WriteHeaderOnly("e-9k-by-12k", 9000, 12000);

    const std::vector<const engine::Texture*>& list = Resources::LoadAll("Set");
    ASSERT_EQ(list.size(), 1u);
    EXPECT_EQ(list.front()->name, "c-largest");
    EXPECT_EQ(list.front()->width, 8192);

    const struct {
        const char* name;
        const char* size;
    } refused[] = {{"a-wide", "8193x1"},
                   {"b-tall", "1x8193"},
                   {"d-16k-square", "16000x16000"},
                   {"e-9k-by-12k", "9000x12000"}};
    // The loop pairs errors_[i] with refused[i], so the counts must agree first. The letters in
    // front of the names give the pictures the same order in the table as by name.
    ASSERT_EQ(errors_.size(), std::size(refused)) << ::testing::PrintToString(errors_);
    for (std::size_t i = 0; i < std::size(refused); ++i) {
        SCOPED_TRACE(refused[i].name);
        EXPECT_NE(errors_[i].find(PathOf(refused[i].name)), std::string::npos) << errors_[i];
        EXPECT_NE(errors_[i].find(refused[i].size), std::string::npos) << errors_[i];
        EXPECT_NE(std::find(Resources::broken().begin(), Resources::broken().end(),
                            PathOf(refused[i].name)),
                  Resources::broken().end());
    }
}

}  // namespace
