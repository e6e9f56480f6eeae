// The parsed font on the generated font: its metrics, kerning and baked glyphs as the text
// layout was tuned with; fonts damaged past their table directory are refused at load with
// one error line naming the file.
#include "engine/render/FontFace.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstring>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/assets/Resources.h"
#include "engine/services/Log.h"
#include "tests/assets/GeneratedAssets.h"

namespace engine {
namespace {

std::vector<uint8_t> ReadBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// Where the table tagged `tag` starts in the font, from its table directory; 0 when absent.
std::size_t TableAt(const std::vector<uint8_t>& font, const char (&tag)[5]) {
    const std::size_t tables = (std::size_t{font[4]} << 8) | font[5];
    for (std::size_t i = 0; i < tables; ++i) {
        const std::size_t record = 12 + 16 * i;
        if (std::memcmp(&font[record], tag, 4) != 0) continue;
        return (std::size_t{font[record + 8]} << 24) | (std::size_t{font[record + 9]} << 16) |
               (std::size_t{font[record + 10]} << 8) | font[record + 11];
    }
    return 0;
}

class FontFaceTest : public ::testing::Test {
  protected:
    void SetUp() override {
        if (!GeneratedAssets::Present()) GTEST_SKIP() << GeneratedAssets::Missing();
        Resources::Clear();
        Log::SetCapture([this](LogLevel level, std::string_view line) {
            if (level == LogLevel::Error) errors_.emplace_back(line);
        });
        font_ = ReadBytes(GeneratedAssets::Path("font/Quicksand-Bold.ttf"));
        ASSERT_GT(font_.size(), 1000u);
    }
    void TearDown() override {
        Log::SetCapture(nullptr);
        Resources::Clear();
        if (!scratch_.empty()) ::unlink(scratch_.c_str());
    }

    std::string WriteScratch(const std::vector<uint8_t>& bytes) {
        scratch_ = ::testing::TempDir() + "critter-face-" + std::to_string(::getpid()) + ".ttf";
        std::ofstream out(scratch_, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(bytes.data()), bytes.size());
        return scratch_;
    }

    std::vector<uint8_t> font_;
    std::vector<std::string> errors_;
    std::string scratch_;
};

TEST_F(FontFaceTest, TheGeneratedFontKeepsTheMetricsKerningAndGlyphSizesTheLayoutWasTunedWith) {
    const std::unique_ptr<FontFace> face = FontFace::Load(WriteScratch(font_));
    ASSERT_NE(face, nullptr) << ::testing::PrintToString(errors_);
    EXPECT_TRUE(errors_.empty());
    // Ascent 1000 and descent -250 font units, scaled to 48 pixels between them.
    EXPECT_NEAR(face->ascent(), 38.4f, 0.01f);
    EXPECT_NEAR(face->descent(), -9.6f, 0.01f);
    EXPECT_NEAR(face->lineGap(), 0.f, 0.01f);
    // The font kerns in its GPOS table only: pairs such as "To" and "AV" move closer, and a
    // pair of plain letters stays as it is.
    std::vector<float> row;
    face->Kern('T', {'o', 'A', 'n'}, row);
    ASSERT_EQ(row.size(), 3u);
    EXPECT_LT(row[0], -0.5f);
    EXPECT_LT(row[1], -0.5f);
    face->Kern('A', {'V', 'n'}, row);
    EXPECT_LT(row[0], -0.5f);
    EXPECT_FLOAT_EQ(row[1], 0.f);
    // The sizes and offsets the distance fields had when the atlas was laid out.
    const std::optional<FontFace::Glyph> a = face->Bake('A');
    ASSERT_TRUE(a.has_value());
    EXPECT_EQ(a->width, 41);
    EXPECT_EQ(a->height, 45);
    EXPECT_EQ(a->left, -FontFace::kPadding);
    EXPECT_EQ(a->top, -36);
    EXPECT_NEAR(a->advance, 24.54f, 0.01f);
    ASSERT_EQ(a->sdf.size(), 41u * 45u);
    // 0 at the padding's outer edge, full inside the stroke.
    EXPECT_EQ(a->sdf.front(), 0);
    EXPECT_GT(*std::max_element(a->sdf.begin(), a->sdf.end()), 160);
    const std::optional<FontFace::Glyph> space = face->Bake(' ');
    ASSERT_TRUE(space.has_value());
    EXPECT_TRUE(space->sdf.empty());
    EXPECT_GT(space->advance, 5.f);
    EXPECT_FALSE(face->Bake(0x4E2D).has_value()) << "the font has no CJK letters";
}

TEST_F(FontFaceTest, AFontDamagedInsideItsTablesIsRefusedWithOneErrorNamingIt) {
    struct Case {
        const char* what;
        const char* says;
        void (*damage)(std::vector<uint8_t>&);
    };
    const Case cases[] = {
        // A font with no units per em cannot be scaled to any size.
        {"zero units per em", "font",
         [](std::vector<uint8_t>& f) {
             const std::size_t head = TableAt(f, "head");
             f[head + 18] = 0;
             f[head + 19] = 0;
         }},
        // An ascent of ten font units and no descent makes every letter some seventy lines
        // tall; set where either metric may be read from, the line metrics and the OS/2 ones.
        {"an ascent of ten units", "four lines",
         [](std::vector<uint8_t>& f) {
             for (const std::size_t at : {TableAt(f, "hhea") + 4, TableAt(f, "OS/2") + 68}) {
                 f[at] = 0;
                 f[at + 1] = 10;
                 f[at + 2] = 0;
                 f[at + 3] = 0;
             }
         }},
        // The glyph outlines overwritten: what the old table-directory check let through.
        {"its outlines scrambled", "font",
         [](std::vector<uint8_t>& f) {
             const std::size_t glyf = TableAt(f, "glyf");
             for (std::size_t i = glyf; i < glyf + 4000 && i < f.size(); ++i) {
                 f[i] = static_cast<uint8_t>(i * 131 + 7);
             }
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        errors_.clear();
        Resources::Clear();
        std::vector<uint8_t> bytes = font_;
        c.damage(bytes);
        const std::string path = WriteScratch(bytes);
        EXPECT_EQ(FontFace::Load(path), nullptr);
        ASSERT_EQ(errors_.size(), 1u) << ::testing::PrintToString(errors_);
        EXPECT_NE(errors_.front().find(path), std::string::npos) << errors_.front();
        EXPECT_NE(errors_.front().find(c.says), std::string::npos) << errors_.front();
        EXPECT_EQ(Resources::broken(), std::vector<std::string>{path});
    }
}

}  // namespace
}  // namespace engine
