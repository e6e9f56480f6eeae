// A font parsed for the text renderers: its vertical metrics, kerning and glyphs baked as
// signed distance fields at one size, by whichever rasteriser the build has.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/render/FontFile.h"

namespace engine {

class FontFace {
  public:
    // Glyphs are baked this many pixels from ascent to descent. The distance field reaches
    // kPadding pixels out from each edge (value 0 there) and as far in (255), 128 on it.
    static constexpr float kBakePixels = 48.f;
    static constexpr int kPadding = 8;

    struct Glyph {
        float advance = 0.f;  // pixels
        int width = 0, height = 0;
        int left = 0, top = 0;     // the bitmap's top left from the pen, y down
        std::vector<uint8_t> sdf;  // width * height, rows top down
    };

    // Reads and parses the font; null, after one error line naming the file (and marked
    // broken in Resources), when it cannot be read, is damaged or has no '?' to stand in
    // for missing letters. It is scaled to kBakePixels from ascent to descent, or, given
    // `pixelsPerEm`, to that em: a fallback takes the first font's em, so its letters
    // match that font's in size whatever room its own ascent and descent leave.
    static std::unique_ptr<FontFace> Load(const std::string& path, float pixelsPerEm = 0.f);
    ~FontFace();
    FontFace(const FontFace&) = delete;
    FontFace& operator=(const FontFace&) = delete;

    const std::string& path() const { return file_.path(); }
    // In pixels at the bake size; descent is negative.
    float ascent() const { return ascent_; }
    float descent() const { return descent_; }
    float lineGap() const { return lineGap_; }
    float pixelsPerEm() const { return pixelsPerEm_; }
    // Whether the font has a glyph of its own for the code point.
    bool Has(uint32_t codepoint) const;
    // The pen's advance past the code point's glyph in pixels, as Bake gives it; empty when
    // the font has no glyph for it.
    std::optional<float> Advance(uint32_t codepoint) const;
    // The advance adjustment of `first` before each of `next`, pixels: out[i] for next[i].
    void Kern(uint32_t first, const std::vector<uint32_t>& next, std::vector<float>& out) const;
    // Empty when the font has no glyph for the code point; a space bakes with no pixels.
    std::optional<Glyph> Bake(uint32_t codepoint);

  private:
    struct Rasteriser;  // the rasteriser's own state, defined beside its implementation
    FontFace(FontFile file, std::unique_ptr<Rasteriser> rasteriser);

    FontFile file_;
    // Reads file_'s bytes in place, so it is declared after them and goes first.
    std::unique_ptr<Rasteriser> rasteriser_;
    float ascent_ = 0.f, descent_ = 0.f, lineGap_ = 0.f, pixelsPerEm_ = 0.f;
};

}  // namespace engine
