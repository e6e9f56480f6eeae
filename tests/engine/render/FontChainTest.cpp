// The font chain on the generated fonts: which font draws each letter, the sizes the scripts
// are drawn at and where TextFit breaks their lines, measured through it. The same cases run
// against both rasterisers (FreeType in critter_tests, stb_truetype, the browser's, in
// critter_stb_font_tests), so the window and the page are held to one result.
#include "engine/render/FontChain.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "engine/render/Fonts.h"
#include "engine/render/TextFit.h"
#include "tests/assets/GeneratedFonts.h"

namespace engine {
namespace {

std::string FileOf(const std::string& path) {
    return std::filesystem::path(path).filename();
}

class FontChainTest : public GeneratedFonts {
  protected:
    FontChain& ChainFor(const std::string& language) {
        Fonts::SetLanguage(language);
        EXPECT_TRUE(chain_.Load(Fonts::Chain()));
        return chain_;
    }
    std::string FontOf(uint32_t codepoint) {
        const FontChain::Letter& l = chain_.Find(codepoint);
        return l.face < 0 ? "none" : FileOf(chain_.face(static_cast<std::size_t>(l.face)).path());
    }
    // The lines as their text.
    std::vector<std::string> Lines(std::string_view text, float maxWidth) {
        std::vector<TextFit::Line> lines;
        TextFit::BreakLines(text, true, maxWidth, Advance(), lines);
        std::vector<std::string> out;
        for (const TextFit::Line& l : lines)
            out.emplace_back(text.substr(l.begin, l.end - l.begin));
        return out;
    }
    float Width(std::string_view text) { return chain_.Measure(text, 0, text.size()); }
    TextFit::Advance Advance() {
        return [this](uint32_t prev, uint32_t cp) {
            return chain_.Find(cp).advance + chain_.Kern(prev, cp);
        };
    }

    FontChain chain_;
};

TEST_F(FontChainTest, EachLetterIsDrawnByTheFirstFontThatHasIt) {
    ChainFor("ja");
    struct Case {
        uint32_t codepoint;
        const char* font;
    } const cases[] = {
        {'L', "Quicksand-Bold.ttf"},          {'7', "Quicksand-Bold.ttf"},
        {0x011F, "Quicksand-Bold.ttf"},        // ğ
        {0x0142, "Quicksand-Bold.ttf"},        // ł
        {0x0418, "CritterLink-Cyrillic.ttf"},  // И
        {0x30D7, "CritterLink-Japanese.ttf"},  // プ
        {0x3002, "CritterLink-Japanese.ttf"},  // 。
        {0xB808, "CritterLink-Korean.ttf"},    // 레
        {0x7EE7, "CritterLink-Chinese.ttf"},   // 继, simplified: no Japanese text has it
    };
    for (const Case& c : cases) {
        EXPECT_EQ(FontOf(c.codepoint), c.font) << "U+" << std::hex << c.codepoint;
    }
}

TEST_F(FontChainTest, TheLanguagesOwnFontIsTriedRightAfterTheLatinOne) {
    struct Case {
        const char* language;
        const char* second;
    } const cases[] = {
        {"ja", "CritterLink-Japanese.ttf"},
        {"zh_CN", "CritterLink-Chinese.ttf"},
        {"ko", "CritterLink-Korean.ttf"},
        {"de", "CritterLink-Cyrillic.ttf"},  // as listed
    };
    for (const Case& c : cases) {
        Fonts::SetLanguage(c.language);
        const std::vector<std::string> chain = Fonts::Chain();
        ASSERT_EQ(chain.size(), 5u);
        EXPECT_EQ(FileOf(chain[0]), "Quicksand-Bold.ttf") << c.language;
        EXPECT_EQ(FileOf(chain[1]), c.second) << c.language;
    }
    // A Han letter both catalogues use comes from the language's own font.
    ChainFor("zh_CN");
    EXPECT_EQ(FontOf(0x505C), "CritterLink-Chinese.ttf");  // 停
    ChainFor("ja");
    EXPECT_EQ(FontOf(0x505C), "CritterLink-Japanese.ttf");
}

TEST_F(FontChainTest, ALetterNoFontHasStandsInAsTheFirstFontsQuestionMark) {
    ChainFor("en");
    const FontChain::Letter missing = chain_.Find(0x16A0);  // a runic letter
    EXPECT_EQ(missing.face, -1);
    EXPECT_EQ(missing.codepoint, uint32_t{'?'});
    EXPECT_FLOAT_EQ(missing.advance, chain_.Find('?').advance);
    EXPECT_EQ(chain_.Find('?').face, 0);
}

TEST_F(FontChainTest, EveryScriptIsDrawnAtTheLatinFontsEmSoTheirLettersMatchInSize) {
    ChainFor("en");
    ASSERT_EQ(chain_.faceCount(), 5u);
    // Quicksand: 1000 units to the em, 1250 from ascent to descent, scaled to 48 pixels.
    EXPECT_NEAR(chain_.face(0).pixelsPerEm(), 38.4f, 0.01f);
    for (std::size_t i = 1; i < chain_.faceCount(); ++i) {
        EXPECT_NEAR(chain_.face(i).pixelsPerEm(), 38.4f, 0.01f) << chain_.face(i).path();
    }
    // Kana and ideographs are a full em wide, Hangul a little less in its font.
    struct Wide {
        uint32_t codepoint;
        float ems;
    } const wide[] = {{0x30D7, 1.f}, {0x7EE7, 1.f}, {0xB808, 0.91f}};
    for (const Wide& w : wide) {
        EXPECT_NEAR(chain_.Find(w.codepoint).advance, w.ems * 38.4f, 0.5f)
            << "U+" << std::hex << w.codepoint;
    }
    EXPECT_NEAR(chain_.ascent(), 38.4f, 0.01f);
}

TEST_F(FontChainTest, CjkTextBreaksBetweenLettersButNeverBeforeAClosingMark) {
    ChainFor("ja");
    // "起動しています。" with room for all but the full stop: the stop may not start the second
    // line, so the letter before it goes down with it.
    const std::string running = "起動しています。";
    const float allButStop = Width("起動しています") + 0.5f;
    EXPECT_EQ(Lines(running, allButStop), (std::vector<std::string>{"起動していま", "す。"}));
    // Room for four letters: four to a line, no spaces needed, the mark kept at the end.
    const float four = Width("ひと休み") + 0.5f;
    EXPECT_EQ(Lines("ひと休みしよう！", four), (std::vector<std::string>{"ひと休み", "しよう！"}));
    // A comma stays on the line it ends.
    const std::string meanwhile = "その間、ここでの進行は保存されません。";
    const float upToComma = Width("その間") + 0.5f;
    EXPECT_EQ(Lines(meanwhile, upToComma).front(), "その");
}

TEST_F(FontChainTest, LatinAndHangulBreakOnlyAtSpaces) {
    ChainFor("ko");
    const std::string next = "다시 시작";
    EXPECT_EQ(Lines(next, Width(next) - 1.f), (std::vector<std::string>{"다시", "시작"}));
    const std::string latin = "Play again";
    EXPECT_EQ(Lines(latin, Width(latin) - 1.f), (std::vector<std::string>{"Play", "again"}));
    // The widths the lines report are the widths measured.
    std::vector<TextFit::Line> lines;
    TextFit::BreakLines(next, true, Width(next) - 1.f, Advance(), lines);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_FLOAT_EQ(lines[1].width, Width("시작"));
}

TEST(FontChainBreaks, ALineMayEndBetweenLettersOfTheScriptsWrittenWithoutSpaces) {
    struct Case {
        const char32_t* pair;
        bool breaks;
    } const cases[] = {
        {U"あい", true},  {U"漢字", true},  {U"aあ", true},   {U"あa", true},
        {U"ab", false},   {U"한국", false}, {U"た。", false}, {U"い、", false},
        {U"る！", false}, {U"「は", false}, {U"ルー", false}, {U"しょ", false},
        {U"こ」", false}, {U"（中", false}, {U"中）", false}, {U"好，", false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(TextFit::BreaksBetween(c.pair[0], c.pair[1]), c.breaks)
            << "U+" << std::hex << static_cast<uint32_t>(c.pair[0]) << " U+"
            << static_cast<uint32_t>(c.pair[1]);
    }
}

}  // namespace
}  // namespace engine
