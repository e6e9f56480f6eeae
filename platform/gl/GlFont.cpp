// The glyph atlas the fonts' distance fields are packed into, and text layout.
#include "platform/gl/GlFont.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "engine/render/FontFace.h"
#include "engine/services/Log.h"

namespace engine {
namespace {

// Turns text into textured quads. A code point is looked up through the font chain, baked on first
// use into one shared single-channel atlas, and kept in glyphs_ so that later uses cost only a
// lookup. Metrics stay in bake pixels and are scaled by size / kBakePixels during layout, which
// lets one bake serve all sizes. Until Load has created the atlas, Layout, Fit and Measure return
// early with neutral results. Baking happens inside Layout, so that call needs the GL context too.
constexpr float kBakePixels = FontFace::kBakePixels;
// The distance field's value steps per bake pixel.
constexpr float kDistanceScale = 128.f / FontFace::kPadding;
// About a thousand glyphs at the bake size: a CJK language shows a few hundred letters.
constexpr int kAtlasSize = 2048;

}  // namespace

GlFont::GlFont() = default;

GlFont::~GlFont() {
    if (atlas_) glDeleteTextures(1, &atlas_);
}

bool GlFont::Load(const std::vector<std::string>& paths) {
    if (!chain_.Load(paths)) return false;
    // Cached glyphs hold positions in the old atlas contents, so the map, the shelf cursor and the
    // full flag are reset together with the pixels. A repeated Load reuses the same texture name.
    glyphs_.Clear();
    shelfX_ = shelfY_ = shelfHeight_ = 0;
    atlasFull_ = false;
    if (!atlas_) glGenTextures(1, &atlas_);
    glBindTexture(GL_TEXTURE_2D, atlas_);
    // Zero is the distance value furthest outside a glyph, so unused texels and the gaps between
    // glyphs read as empty. Passing no data would leave the contents undefined.
    const std::vector<unsigned char> empty(static_cast<std::size_t>(kAtlasSize * kAtlasSize), 0);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, kAtlasSize, kAtlasSize, 0, GL_RED, GL_UNSIGNED_BYTE,
                 empty.data());
    // The atlas has no mipmaps; GL's default minifying filter expects them and would leave the
    // texture incomplete.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    std::string names;
    for (std::size_t i = 0; i < chain_.faceCount(); ++i) {
        names += (i ? ", " : "") + chain_.face(i).path();
    }
    Log::Info("renderer: fonts " + names);
    return true;
}

// Packs the bitmap onto shelves: glyphs go left to right, and a new row starts below the tallest
// glyph of the last one. A letter with no bitmap, or no room, comes back invisible but with its
// advance, so the text around it keeps its spacing.
GlFont::Glyph GlFont::Bake(uint32_t codepoint) {
    const FontChain::Letter& letter = chain_.Find(codepoint);
    Glyph g;
    g.advance = letter.advance;
    const std::optional<FontFace::Glyph> baked =
        chain_.face(static_cast<std::size_t>(std::max(letter.face, 0))).Bake(letter.codepoint);
    if (!baked) return g;
    const int w = baked->width, h = baked->height;
    if (w <= 0 || h <= 0) return g;
    // With shelfX_ at 2030 a glyph 40 wide would end at 2070, past 2048, so it opens a new shelf.
    if (shelfX_ + w > kAtlasSize) {
        shelfX_ = 0;
        shelfY_ += shelfHeight_ + 1;
        shelfHeight_ = 0;
    }
    // Get stores the blank result as well, so a letter that found no room stays blank until the
    // next Load. The flag keeps the error to one line.
    if (shelfY_ + h > kAtlasSize || w > kAtlasSize) {
        if (!atlasFull_) Log::Error("renderer: the glyph atlas is full; new letters are blank");
        atlasFull_ = true;
        return g;
    }
    glBindTexture(GL_TEXTURE_2D, atlas_);
    // Rows are tightly packed bytes. With the default alignment of 4, a 13-wide glyph would be
    // read as if its rows were 16 bytes long.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexSubImage2D(GL_TEXTURE_2D, 0, shelfX_, shelfY_, w, h, GL_RED, GL_UNSIGNED_BYTE,
                    baked->sdf.data());
    g.visible = true;
    g.x0 = static_cast<float>(baked->left);
    g.x1 = static_cast<float>(baked->left + w);
    // The baked offset counts downwards and the layout upwards, hence the negation: top -30 and
    // height 40 give y1 = 30 and y0 = -10.
    g.y1 = static_cast<float>(-baked->top);
    g.y0 = static_cast<float>(-baked->top - h);
    const float size = static_cast<float>(kAtlasSize);
    g.uvTopLeft = glm::vec2(static_cast<float>(shelfX_), static_cast<float>(shelfY_)) / size;
    g.uvBottomRight =
        glm::vec2(static_cast<float>(shelfX_ + w), static_cast<float>(shelfY_ + h)) / size;
    // The spare texel keeps linear filtering from picking up the neighbouring glyph.
    shelfX_ += w + 1;
    shelfHeight_ = std::max(shelfHeight_, h);
    return g;
}

const GlFont::Glyph& GlFont::Get(uint32_t codepoint) {
    if (const Glyph* known = glyphs_.Find(codepoint)) return *known;
    return glyphs_.Insert(codepoint, Bake(codepoint));
}

// Adds the same advance and kerning as the pen in Layout, so measured widths match drawn ones. The
// callable holds `this` and must not outlive the font.
TextFit::Advance GlFont::Advance() {
    return [this](uint32_t prev, uint32_t cp) {
        return chain_.Find(cp).advance + chain_.Kern(prev, cp);
    };
}

TextFit::Fit GlFont::Fit(std::string_view text, float size, bool wrap, glm::vec2 box) {
    if (!ready()) return {size, true, 0.f, 0.f};
    return TextFit::Size(text, size, wrap, box, kBakePixels,
                         (chain_.ascent() - chain_.descent() + chain_.lineGap()) / kBakePixels,
                         Advance());
}

float GlFont::Measure(std::string_view text, float size) {
    if (!ready()) return 0.f;
    return chain_.Measure(text, 0, text.size()) * size / kBakePixels;
}

void GlFont::Layout(std::string_view text, float size, TextAnchor align, bool wrap,
                    glm::vec2 boxMin, glm::vec2 boxSize, std::vector<Quad>& out) {
    if (!ready() || text.empty() || !(size > 0.f)) return;
    const float k = size / kBakePixels;
    // Lines are measured in bake pixels, so the box width is converted to them first. A box
    // without width turns wrapping off.
    TextFit::BreakLines(text, wrap && boxSize.x > 0.f, boxSize.x / k, Advance(), lines_);

    const glm::vec2 f = AnchorFraction(align);
    const float advance = (chain_.ascent() - chain_.descent() + chain_.lineGap()) * k;
    const float blockHeight = size + static_cast<float>(lines_.size() - 1) * advance;
    // For a box from y 10 with height 100, a block 40 high and f.y = 0.5, the top is 10 + 50 + 20
    // = 80: the block spans 40 to 80, centred on 60.
    const float blockTop = boxMin.y + f.y * boxSize.y + (1.f - f.y) * blockHeight;
    float baseline = blockTop - chain_.ascent() * k;
    for (const TextFit::Line& line : lines_) {
        float pen = boxMin.x + f.x * (boxSize.x - line.width * k);
        uint32_t prev = 0;
        for (std::size_t i = line.begin; i < line.end;) {
            const uint32_t cp = TextFit::NextCodepoint(text, i);
            const Glyph& g = Get(cp);
            pen += chain_.Kern(prev, cp) * k;
            if (g.visible) {
                out.push_back({{pen + g.x0 * k, baseline + g.y0 * k},
                               {pen + g.x1 * k, baseline + g.y1 * k},
                               g.uvTopLeft,
                               g.uvBottomRight});
            }
            pen += g.advance * k;
            prev = cp;
        }
        baseline -= advance;
    }
}

// Converts the thickness to bake pixels, then to distance steps, then to the 0..1 range of the
// texture. A thickness of kPadding bake pixels would lower the edge by 128/255, to 0, where the
// empty background would pass as well; the 0.04 floor prevents that.
float GlFont::OutlineEdge(float thickness, float size) const {
    if (!(size > 0.f)) return kEdge;
    const float bakePixels = thickness * kBakePixels / size;
    return std::clamp(kEdge - bakePixels * kDistanceScale / 255.f, 0.04f, kEdge);
}

}  // namespace engine
