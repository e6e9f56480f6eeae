// The one rule every text follows in its box: kept at its size when it fits, wrapped at
// spaces where the box has room for more lines, shrunk no further than kMinShare, and
// reported as overflowing when even that leaves it cut or too large.
#include "engine/render/TextFit.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using engine::TextFit;

// Every letter half the size wide, as a monospaced capital; lines a size apart.
float HalfWide(uint32_t, uint32_t) {
    return 0.5f;
}

TEST(TextFitTest, ATextKeepsItsSizeWrapsOrShrinksByOneRule) {
    struct Case {
        const char* what;
        const char* text;
        bool wrap;
        glm::vec2 box;
        float size;  // expected, of 100
        bool fits;
    };
    const float sixSteps = 100.f * 0.96f * 0.96f * 0.96f * 0.96f * 0.96f * 0.96f;
    const std::vector<Case> cases = {
        {"fits as it is", "PLAY", true, {200.f, 100.f}, 100.f, true},
        {"shrinks a little to fit", "PLAYS", true, {200.f, 100.f}, sixSteps, true},
        {"wraps where two lines have room", "AB CD", true, {100.f, 200.f}, 100.f, true},
        {"shrinks where two lines have none", "AB CD", true, {240.f, 100.f}, 96.f, true},
        {"a word wider than the box is never cut", "ABCDEFGH", true, {200.f, 400.f}, 75.f, false},
        {"one line too long at the smallest size",
         "ABCDEFGHIJ",
         false,
         {300.f, 100.f},
         75.f,
         false},
        {"lines too tall at the smallest size", "A\nB\nC", true, {100.f, 200.f}, 75.f, false},
        {"a point anchor always fits", "ANY LENGTH AT ALL", true, {0.f, 0.f}, 100.f, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const TextFit::Fit fit = TextFit::Size(c.text, 100.f, c.wrap, c.box, 1.f, 1.f, HalfWide);
        EXPECT_NEAR(fit.size, c.size, 0.01f);
        EXPECT_EQ(fit.fits, c.fits);
    }
}

TEST(TextFitTest, LinesBreakAtTheLastSpaceThatFitsAndAtEveryNewline) {
    std::vector<TextFit::Line> lines;
    const std::string text = "AB CD EF\nG";
    TextFit::BreakLines(text, true, 3.f, HalfWide, lines);
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(text.substr(lines[0].begin, lines[0].end - lines[0].begin), "AB CD");
    EXPECT_EQ(text.substr(lines[1].begin, lines[1].end - lines[1].begin), "EF");
    EXPECT_EQ(text.substr(lines[2].begin, lines[2].end - lines[2].begin), "G");
    EXPECT_FLOAT_EQ(lines[0].width, 2.5f);
}

}  // namespace
