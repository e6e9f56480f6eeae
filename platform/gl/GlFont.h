// A TrueType font as a signed-distance-field glyph atlas (FontFace), each glyph baked once
// at one size: the distance field keeps edges crisp at every size the canvas scale or a 3D
// label asks for, and lets outlines be drawn from the same glyphs. Also lays text out: lines broken
// at '\n' and, when asked, at spaces to fit a width; each line and the block aligned in a box.
#pragma once

#include <GLES3/gl3.h>

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <glm/glm.hpp>

#include "engine/render/FontFace.h"
#include "engine/render/TextAnchor.h"
#include "engine/render/TextFit.h"

namespace engine {

class GlFont {
  public:
    // A glyph's quad in the layout's units, y up, with the atlas coordinates of its top left
    // and bottom right corners.
    struct Quad {
        glm::vec2 min, max;
        glm::vec2 uvTopLeft, uvBottomRight;
    };

    // The distance value at a glyph's edge; lower values reach further out.
    static constexpr float kEdge = 128.f / 255.f;

    GlFont();
    ~GlFont();
    GlFont(const GlFont&) = delete;
    GlFont& operator=(const GlFont&) = delete;

    // Reads the font and makes its (empty) atlas; false after an error line when the file
    // cannot be read or holds no usable font. Glyphs are baked the first time they are
    // shown, so a start-up pays only for the letters on screen.
    bool Load(const std::string& path);
    bool ready() const { return atlas_ != 0; }
    GLuint atlas() const { return atlas_; }
    const std::string& path() const { return path_; }
    int bakedGlyphs() const { return static_cast<int>(glyphs_.size()); }

    // Appends the quads of `text` drawn `size` units high (ascent to descent), aligned by
    // `align` in the box (y up); with `wrap`, lines break at spaces to fit the box width.
    // A zero-size box puts the anchor point of the block at boxMin.
    void Layout(std::string_view text, float size, TextAnchor align, bool wrap, glm::vec2 boxMin,
                glm::vec2 boxSize, std::vector<Quad>& out);
    // The size `text` is drawn at in a box of `box` units (TextFit's rule) and whether it fits.
    TextFit::Fit Fit(std::string_view text, float size, bool wrap, glm::vec2 box);
    // The width of one line of `text` at `size` (no breaking).
    float Measure(std::string_view text, float size);
    // The distance threshold that draws glyphs fattened by `thickness` units at `size`.
    float OutlineEdge(float thickness, float size) const;

  private:
    struct Glyph {
        uint32_t codepoint = 0;
        float advance = 0.f;       // bake pixels
        float x0 = 0.f, y0 = 0.f;  // bottom left of the bitmap from the pen, y up
        float x1 = 0.f, y1 = 0.f;  // top right
        glm::vec2 uvTopLeft{0.f}, uvBottomRight{0.f};
        bool visible = false;
    };

    const Glyph& Get(uint32_t codepoint);
    // Bakes the glyph into the atlas; -1 when the font has no such glyph.
    int Bake(uint32_t codepoint);
    float Kern(uint32_t a, uint32_t b) const;
    float MeasureBake(std::string_view text, std::size_t begin, std::size_t end);
    void BreakLines(std::string_view text, bool wrap, float maxWidthBake);

    std::unique_ptr<FontFace> face_;  // kept for baking
    std::string path_;
    GLuint atlas_ = 0;
    std::vector<Glyph> glyphs_;                           // in baking order
    std::array<int16_t, 256> latin1_{};                   // glyph index + 1; 0 not baked yet
    std::vector<std::pair<uint32_t, int>> others_;        // code point to index, sorted
    std::vector<float> asciiKern_;                        // 95 x 95 printable ASCII pairs
    float ascent_ = 0.f, descent_ = 0.f, lineGap_ = 0.f;  // bake pixels, descent negative
    int shelfX_ = 0, shelfY_ = 0, shelfHeight_ = 0;       // where the next glyph goes
    bool atlasFull_ = false;
    std::vector<TextFit::Line> lines_;  // widths in bake pixels
};

}  // namespace engine
