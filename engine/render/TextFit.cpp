// Line breaking and the shrink-to-fit search.
#include "engine/render/TextFit.h"

#include <algorithm>

namespace engine {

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
    std::size_t lastSpace = kNone;
    float width = 0.f;
    float widthAtSpace = 0.f;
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
            lastSpace = kNone;
            width = 0.f;
            prev = 0;
            continue;
        }
        const float step = advance(prev, cp);
        if (wrap && cp != ' ' && width + step > maxWidth && at > lineBegin) {
            if (lastSpace != kNone) {
                // Break at the last space: it ends this line and belongs to neither.
                out.push_back({lineBegin, lastSpace, widthAtSpace});
                lineBegin = lastSpace + 1;
            } else {
                // One word wider than the box: cut it where it overflows.
                out.push_back({lineBegin, at, width});
                lineBegin = at;
                if (cut) *cut = true;
            }
            lastSpace = kNone;
            width = widthOf(lineBegin, at);
            prev = 0;
            for (std::size_t k = lineBegin; k < at;) prev = NextCodepoint(text, k);
        }
        if (cp == ' ') {
            lastSpace = at;
            widthAtSpace = width;
        }
        width += advance(prev, cp);
        prev = cp;
    }
    out.push_back({lineBegin, text.size(), width});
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
