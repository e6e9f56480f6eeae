// The font loader and the generated font: read whole and unchanged; missing, foreign and
// truncated files are refused with an error line naming the file.
#include "engine/render/FontFile.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

#include "engine/services/Log.h"
#include "tests/assets/GeneratedAssets.h"

namespace engine {
namespace {

// Checks FontFile::Load by its result and by the error lines logged while it runs. The base
// fixture captures those lines in errors_ before each test body, so a refusal can be counted and
// searched for the path. Tests that need no built assets use that fixture directly; the derived
// one skips when the asset folder is absent.
const std::string kFont = "font/Quicksand-Bold.ttf";

std::vector<uint8_t> ReadBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    // The empty braces make the end-of-stream iterator, so an unopened file yields an empty
    // vector.
    return {std::istreambuf_iterator<char>(in), {}};
}

// Captures error lines and cleans up a scratch file; needs nothing generated.
class FontFileTest : public ::testing::Test {
  protected:
    void SetUp() override {
        Log::SetCapture([this](LogLevel level, std::string_view line) {
            if (level == LogLevel::Error) errors_.emplace_back(line);
        });
    }
    void TearDown() override {
        // The capture lambda holds this, so it must go before the fixture is destroyed.
        Log::SetCapture(nullptr);
        if (!scratch_.empty()) ::unlink(scratch_.c_str());
    }

    std::string WriteScratch(const std::vector<uint8_t>& bytes) {
        // The process id keeps test processes running in parallel off each other's file.
        scratch_ = ::testing::TempDir() + "critter-font-" + std::to_string(::getpid()) + ".ttf";
        std::ofstream out(scratch_, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(bytes.data()), bytes.size());
        // The stream closes on return, so the bytes are flushed before the caller loads the path.
        return scratch_;
    }

    void ExpectRefusedNaming(const std::string& path) {
        EXPECT_FALSE(FontFile::Load(path).has_value());
        // Must be fatal: front() below is undefined on an empty vector.
        ASSERT_EQ(errors_.size(), 1u) << ::testing::PrintToString(errors_);
        EXPECT_NE(errors_.front().find(path), std::string::npos) << errors_.front();
    }

    std::vector<std::string> errors_;
    std::string scratch_;
};

class FontFileOnGeneratedFontTest : public FontFileTest {
  protected:
    void SetUp() override {
        if (!GeneratedAssets::Present()) GTEST_SKIP() << GeneratedAssets::Missing();
        FontFileTest::SetUp();
    }
    static std::string Path(const std::string& relative) { return GeneratedAssets::Path(relative); }
};

TEST_F(FontFileOnGeneratedFontTest, TheGeneratedFontIsReadWholeAndUnchanged) {
    const std::optional<FontFile> font = FontFile::Load(Path(kFont));
    ASSERT_TRUE(font.has_value());
    EXPECT_EQ(font->path(), Path(kFont));
    EXPECT_EQ(font->bytes(), ReadBytes(Path(kFont)));
    // Two empty reads would also compare equal; this floor rules that out.
    EXPECT_GT(font->bytes().size(), 10000u);
    EXPECT_TRUE(errors_.empty());
}

TEST_F(FontFileTest, AMissingFileIsRefusedWithAnErrorNamingIt) {
    ExpectRefusedNaming(::testing::TempDir() + "no-such-dir/NoSuchFont.ttf");
}

TEST_F(FontFileTest, AFileThatIsNotAFontIsRefusedWithAnErrorNamingIt) {
    const char png[] = "\x89PNG\r\n\x1a\n\0\0\0\rIHDR\0\0\0\x10";
    // The size comes from the array because the data holds zeros: 21 less the terminator gives 20
    // bytes, where strlen would stop at 8.
    ExpectRefusedNaming(WriteScratch(std::vector<uint8_t>(png, png + sizeof png - 1)));
}

TEST_F(FontFileOnGeneratedFontTest, AFontCutShortInsideItsTableDirectoryIsRefused) {
    std::vector<uint8_t> bytes = ReadBytes(Path(kFont));
    ASSERT_GT(bytes.size(), 40u);
    // A 12-byte header and 16-byte table records put the cut 12 bytes into the second record.
    bytes.resize(40);
    ExpectRefusedNaming(WriteScratch(bytes));
}

TEST_F(FontFileTest, AnEmptyFileIsRefusedWithAnErrorNamingIt) {
    ExpectRefusedNaming(WriteScratch({}));
}

}  // namespace
}  // namespace engine
