// The font chain's letter choice and measuring.
#include "engine/render/FontChain.h"

#include <string_view>

#include "engine/render/TextFit.h"

namespace engine {
namespace {

constexpr uint32_t kFirstAscii = 32, kLastAscii = 126;
constexpr int kAscii = static_cast<int>(kLastAscii - kFirstAscii + 1);
constexpr uint32_t kStandIn = '?';

}  // namespace

// The old state goes first, letters_ included, since its entries hold indexes into the old faces_;
// a failed load thus leaves ready() false.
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
        // A font that fails leaves no gap, so a face index counts loaded fonts, not entries of
        // paths.
        if (std::unique_ptr<FontFace> f = FontFace::Load(paths[i], em))
            faces_.push_back(std::move(f));
    }
    asciiKern_.reserve(static_cast<std::size_t>(kAscii * kAscii));
    std::vector<uint32_t> ascii(kAscii);
    for (int i = 0; i < kAscii; ++i) ascii[i] = kFirstAscii + static_cast<uint32_t>(i);
    std::vector<float> row;
    for (const uint32_t a : ascii) {
        // Kern resizes row to one value per entry of ascii, which keeps every row 95 long as the
        // lookup needs.
        faces_.front()->Kern(a, ascii, row);
        asciiKern_.insert(asciiKern_.end(), row.begin(), row.end());
    }
    return true;
}

// The reference lasts only until a Find of a new code point, whose Insert may move the stored
// letters. Needs a loaded chain.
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
    // Stored under the code point asked for, so a missing letter searches the fonts only once.
    return letters_.Insert(codepoint, letter);
}

float FontChain::Kern(uint32_t a, uint32_t b) const {
    if (a < kFirstAscii || a > kLastAscii || b < kFirstAscii || b > kLastAscii) return 0.f;
    // Row a, column b: 'A' (65) before 'V' (86) reads 33 * 95 + 54 = 3189.
    return asciiKern_[static_cast<std::size_t>((a - kFirstAscii) * kAscii + (b - kFirstAscii))];
}

float FontChain::Measure(std::string_view text, std::size_t begin, std::size_t end) {
    float width = 0.f;
    // Zero lies outside printable ASCII, so the first letter gets no kerning.
    uint32_t prev = 0;
    for (std::size_t i = begin; i < end;) {
        const uint32_t cp = TextFit::NextCodepoint(text, i);
        width += Find(cp).advance + Kern(prev, cp);
        prev = cp;
    }
    return width;
}

}  // namespace engine
