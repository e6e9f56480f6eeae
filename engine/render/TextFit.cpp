// Line breaking and the shrink-to-fit search.
#include "engine/render/TextFit.h"

#include <algorithm>
#include <string_view>

namespace engine {
namespace {

bool Within(uint32_t cp, uint32_t first, uint32_t last) {
    return cp >= first && cp <= last;
}

bool Among(uint32_t cp, std::u32string_view marks) {
    return marks.find(static_cast<char32_t>(cp)) != std::u32string_view::npos;
}

// Letters of the scripts written without spaces: ideographs, kana, their punctuation and the
// full-width forms. Hangul is written with spaces between words and breaks only there.
bool WrittenWithoutSpaces(uint32_t cp) {
    return Within(cp, 0x2E80, 0x2FFF) || Within(cp, 0x3000, 0x30FF) || Within(cp, 0x3190, 0x31FF) ||
           Within(cp, 0x3400, 0x4DBF) || Within(cp, 0x4E00, 0x9FFF) || Within(cp, 0xF900, 0xFAFF) ||
           Within(cp, 0xFF00, 0xFFEF) || Within(cp, 0x20000, 0x3FFFF);
}

// Marks that close what comes before them, and the small kana and the long-vowel mark that
// belong to the letter before: none of them may start a line.
bool Closing(uint32_t cp) {
    return Among(cp,
                 U"、。，．・：；？！ー）］｝」』】〕〉》〙〗〟～…"
                 U"ゝゞヽヾぁぃぅぇぉっゃゅょゎゕゖァィゥェォッャュョヮヵヶ"
                 U")]},.!?:;%\u201D\u2019\u00BB");
}

bool Opening(uint32_t cp) {
    return Among(cp, U"（［｛「『【〔〈《〘〖〝([{\u201C\u2018\u00AB");
}

}  // namespace

uint32_t TextFit::NextCodepoint(std::string_view text, std::size_t& i) {
    const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(text[k]); };
    const unsigned char b0 = byte(i++);
    if (b0 < 0x80) return b0;
    int extra = 0;
    uint32_t cp = 0;
    if ((b0 & 0xE0) == 0xC0) {
        extra = 1;
        cp = b0 & 0x1F;
    } else if ((b0 & 0xF0) == 0xE0) {
        extra = 2;
        cp = b0 & 0x0F;
    } else if ((b0 & 0xF8) == 0xF0) {
        extra = 3;
        cp = b0 & 0x07;
    } else {
        return 0xFFFD;
    }
    for (int k = 0; k < extra; ++k) {
        if (i >= text.size() || (byte(i) & 0xC0) != 0x80) return 0xFFFD;
        cp = (cp << 6) | (byte(i++) & 0x3F);
    }
    return cp;
}

void TextFit::BreakLines(std::string_view text, bool wrap, float maxWidth, const Advance& advance,
                         std::vector<Line>& out, bool* cut) {
    out.clear();
    constexpr std::size_t kNone = std::string_view::npos;
    std::size_t lineBegin = 0;
    // The last place the line may end: where it ends there and where the next one begins
    // (past the space a break at a space drops).
    std::size_t breakEnd = kNone, breakNext = 0;
    float width = 0.f;
    float widthAtBreak = 0.f;
    uint32_t prev = 0;
    const auto widthOf = [&](std::size_t begin, std::size_t end) {
        float w = 0.f;
        uint32_t p = 0;
        for (std::size_t k = begin; k < end;) {
            const uint32_t c = NextCodepoint(text, k);
            w += advance(p, c);
            p = c;
        }
        return w;
    };
    for (std::size_t i = 0; i < text.size();) {
        const std::size_t at = i;
        const uint32_t cp = NextCodepoint(text, i);
        if (cp == '\n') {
            out.push_back({lineBegin, at, width});
            lineBegin = i;
            breakEnd = kNone;
            width = 0.f;
            prev = 0;
            continue;
        }
        if (at > lineBegin && cp != ' ' && prev != ' ' && BreaksBetween(prev, cp)) {
            breakEnd = breakNext = at;
            widthAtBreak = width;
        }
        const float step = advance(prev, cp);
        if (wrap && cp != ' ' && width + step > maxWidth && at > lineBegin) {
            if (breakEnd != kNone) {
                // Break at the last space (it ends this line and belongs to neither) or
                // between the last two letters that allow it.
                out.push_back({lineBegin, breakEnd, widthAtBreak});
                lineBegin = breakNext;
            } else {
                // One word wider than the box: cut it where it overflows.
                out.push_back({lineBegin, at, width});
                lineBegin = at;
                if (cut) *cut = true;
            }
            breakEnd = kNone;
            width = widthOf(lineBegin, at);
            prev = 0;
            for (std::size_t k = lineBegin; k < at;) prev = NextCodepoint(text, k);
        }
        if (cp == ' ') {
            breakEnd = at;
            breakNext = at + 1;
            widthAtBreak = width;
        }
        width += advance(prev, cp);
        prev = cp;
    }
    out.push_back({lineBegin, text.size(), width});
}

bool TextFit::BreaksBetween(uint32_t before, uint32_t after) {
    if (Closing(after) || Opening(before)) return false;
    return WrittenWithoutSpaces(before) || WrittenWithoutSpaces(after);
}

TextFit::Fit TextFit::Size(std::string_view text, float fontSize, bool wrap, glm::vec2 box,
                           float unit, float lineStep, const Advance& advance) {
    Fit fit;
    fit.size = fontSize;
    if (text.empty() || !(fontSize > 0.f) || !(unit > 0.f)) return fit;
    // A little slack for rounding: a line exactly as wide as its box fits.
    constexpr float kSlack = 1.001f;
    // Steps of 4 %: fine enough that a shrunk label looks chosen, few enough to be cheap.
    constexpr float kStep = 0.96f;
    std::vector<Line> lines;
    const float smallest = fontSize * kMinShare;
    for (float size = fontSize;; size = std::max(size * kStep, smallest)) {
        const float k = size / unit;
        bool cut = false;
        BreakLines(text, wrap && box.x > 0.f, box.x / k, advance, lines, &cut);
        float widest = 0.f;
        for (const Line& line : lines) widest = std::max(widest, line.width * k);
        fit.size = size;
        fit.width = widest;
        fit.height = size + static_cast<float>(lines.size() - 1) * lineStep * size;
        fit.fits =
            box.x <= 0.f || (!cut && widest <= box.x * kSlack && fit.height <= box.y * kSlack);
        if (fit.fits || size <= smallest) return fit;
    }
}

}  // namespace engine
