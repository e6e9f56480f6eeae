// The game's fonts (a FontChain) as one signed-distance-field glyph atlas, each glyph baked
// once at one size: the distance field keeps edges crisp at every size the canvas scale or a
// 3D label asks for, and lets outlines be drawn from the same glyphs. Also lays text out:
// TextFit's lines measured through the chain, each line and the block aligned in a box.
#pragma once

#include <GLES3/gl3.h>

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>

#include "engine/render/CodepointMap.h"
#include "engine/render/FontChain.h"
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

    // Reads the fonts, in the order they are tried for a letter, and makes the (empty) atlas;
    // false after an error line when the first cannot be read or holds no usable font.
    // Glyphs are baked the first time they are shown, so a start-up pays only for the
    // letters on screen.
    bool Load(const std::vector<std::string>& paths);
    bool ready() const { return atlas_ != 0; }
    GLuint atlas() const { return atlas_; }
    const std::string& path() const { return chain_.path(); }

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
        float advance = 0.f;       // bake pixels
        float x0 = 0.f, y0 = 0.f;  // bottom left of the bitmap from the pen, y up
        float x1 = 0.f, y1 = 0.f;  // top right
        glm::vec2 uvTopLeft{0.f}, uvBottomRight{0.f};
        bool visible = false;
    };

    const Glyph& Get(uint32_t codepoint);
    // What TextFit measures with: the chain's advance of `cp` after `prev`, bake pixels.
    TextFit::Advance Advance();
    // Bakes the glyph the chain draws the code point with into the atlas.
    Glyph Bake(uint32_t codepoint);

    FontChain chain_;
    GLuint atlas_ = 0;
    CodepointMap<Glyph> glyphs_;
    int shelfX_ = 0, shelfY_ = 0, shelfHeight_ = 0;  // where the next glyph goes
    bool atlasFull_ = false;
    std::vector<TextFit::Line> lines_;  // widths in bake pixels
};

}  // namespace engine
