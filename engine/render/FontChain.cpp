// The font chain's letter choice, measuring and line breaking.
#include "engine/render/FontChain.h"

#include <string_view>

#include "engine/render/Utf8.h"

namespace engine {
namespace {

constexpr uint32_t kFirstAscii = 32, kLastAscii = 126;
constexpr int kAscii = static_cast<int>(kLastAscii - kFirstAscii + 1);
constexpr uint32_t kStandIn = '?';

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

bool FontChain::Load(const std::vector<std::string>& paths) {
    faces_.clear();
    letters_.Clear();
    asciiKern_.clear();
    if (paths.empty()) return false;
    std::unique_ptr<FontFace> first = FontFace::Load(paths.front());
    if (!first) return false;
    const float em = first->pixelsPerEm();
    faces_.push_back(std::move(first));
    for (std::size_t i = 1; i < paths.size(); ++i) {
        if (std::unique_ptr<FontFace> f = FontFace::Load(paths[i], em))
            faces_.push_back(std::move(f));
    }
    asciiKern_.reserve(static_cast<std::size_t>(kAscii * kAscii));
    std::vector<uint32_t> ascii(kAscii);
    for (int i = 0; i < kAscii; ++i) ascii[i] = kFirstAscii + static_cast<uint32_t>(i);
    std::vector<float> row;
    for (const uint32_t a : ascii) {
        faces_.front()->Kern(a, ascii, row);
        asciiKern_.insert(asciiKern_.end(), row.begin(), row.end());
    }
    return true;
}

const FontChain::Letter& FontChain::Find(uint32_t codepoint) {
    if (const Letter* known = letters_.Find(codepoint)) return *known;
    Letter letter;
    for (std::size_t f = 0; f < faces_.size(); ++f) {
        if (const std::optional<float> advance = faces_[f]->Advance(codepoint)) {
            letter = {static_cast<int>(f), codepoint, *advance};
            return letters_.Insert(codepoint, letter);
        }
    }
    // The first font's load made sure it has the stand-in.
    letter = {-1, kStandIn, faces_.front()->Advance(kStandIn).value_or(0.f)};
    return letters_.Insert(codepoint, letter);
}

float FontChain::Kern(uint32_t a, uint32_t b) const {
    if (a < kFirstAscii || a > kLastAscii || b < kFirstAscii || b > kLastAscii) return 0.f;
    return asciiKern_[static_cast<std::size_t>((a - kFirstAscii) * kAscii + (b - kFirstAscii))];
}

float FontChain::Measure(std::string_view text, std::size_t begin, std::size_t end) {
    float width = 0.f;
    uint32_t prev = 0;
    for (std::size_t i = begin; i < end;) {
        const uint32_t cp = Utf8::Next(text, i);
        width += Find(cp).advance + Kern(prev, cp);
        prev = cp;
    }
    return width;
}

bool FontChain::BreaksBetween(uint32_t before, uint32_t after) {
    if (Closing(after) || Opening(before)) return false;
    return WrittenWithoutSpaces(before) || WrittenWithoutSpaces(after);
}

void FontChain::BreakLines(std::string_view text, bool wrap, float maxWidth,
                           std::vector<Line>& out) {
    out.clear();
    constexpr std::size_t kNone = std::string_view::npos;
    std::size_t lineBegin = 0;
    // The last place the line may end: where it ends there and where the next one begins
    // (past the space a break at a space drops).
    std::size_t breakEnd = kNone, breakNext = 0;
    float width = 0.f, widthAtBreak = 0.f;
    uint32_t prev = 0;
    for (std::size_t i = 0; i < text.size();) {
        const std::size_t at = i;
        const uint32_t cp = Utf8::Next(text, i);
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
        const float advance = Find(cp).advance + Kern(prev, cp);
        if (wrap && cp != ' ' && width + advance > maxWidth && at > lineBegin) {
            if (breakEnd != kNone) {
                out.push_back({lineBegin, breakEnd, widthAtBreak});
                lineBegin = breakNext;
            } else {
                // One word wider than the box: cut it where it overflows.
                out.push_back({lineBegin, at, width});
                lineBegin = at;
            }
            breakEnd = kNone;
            width = Measure(text, lineBegin, at);
            prev = 0;
            for (std::size_t k = lineBegin; k < at;) prev = Utf8::Next(text, k);
        }
        if (cp == ' ') {
            breakEnd = at;
            breakNext = at + 1;
            widthAtBreak = width;
        }
        width += Find(cp).advance + Kern(prev, cp);
        prev = cp;
    }
    out.push_back({lineBegin, text.size(), width});
}

}  // namespace engine
