// The fonts a text is drawn with, tried in order for each letter: the first font that has a
// glyph for it draws it, so a Japanese string takes its kana from the Japanese font and its
// digits from the Latin one. Measuring goes through the same choice, so what TextFit measures
// for wrapping and fitting is what is drawn, on the desktop and in the browser alike.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/render/CodepointMap.h"
#include "engine/render/FontFace.h"

namespace engine {

class FontChain {
  public:
    // Which font draws a code point. `face` is -1 when none has it: the first font's '?'
    // stands in, whose code point `codepoint` then is.
    struct Letter {
        int face = -1;
        uint32_t codepoint = 0;
        float advance = 0.f;  // bake pixels
    };

    // Loads the fonts in order; the first must load (false after its error line), a later one
    // that cannot is left out after its own. Every later font takes the first one's em.
    bool Load(const std::vector<std::string>& paths);
    bool ready() const { return !faces_.empty(); }
    std::size_t faceCount() const { return faces_.size(); }
    FontFace& face(std::size_t i) { return *faces_[i]; }
    const std::string& path() const { return faces_.front()->path(); }
    // The first font's, in bake pixels: every line is laid out on its metrics.
    float ascent() const { return faces_.front()->ascent(); }
    float descent() const { return faces_.front()->descent(); }
    float lineGap() const { return faces_.front()->lineGap(); }

    const Letter& Find(uint32_t codepoint);
    // The kerning of the pair, bake pixels: only pairs of printable ASCII letters, which the
    // first font draws, are kerned.
    float Kern(uint32_t a, uint32_t b) const;
    // The width of text[begin, end) on one line, bake pixels.
    float Measure(std::string_view text, std::size_t begin, std::size_t end);

  private:
    std::vector<std::unique_ptr<FontFace>> faces_;
    CodepointMap<Letter> letters_;
    std::vector<float> asciiKern_;  // 95 x 95 printable ASCII pairs of the first font
};

}  // namespace engine
