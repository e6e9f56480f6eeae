// Fonts parsed and glyphs baked with stb_truetype, in the browser build only. It is not
// written for untrusted files; the page gives it only the font from its own data packages,
// each checked against its digest first.
#include "engine/render/FontFace.h"

#include <utility>

#include "engine/assets/Resources.h"
#include "engine/services/Log.h"

// Private to this file: the functions are static, so no other user of stb_truetype in the
// program can clash with them.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#define STBTT_STATIC
#define STB_TRUETYPE_IMPLEMENTATION
#include <stb_truetype.h>
#pragma GCC diagnostic pop

namespace engine {
namespace {

// The distance field's value steps per pixel: 0 at kPadding pixels out from the edge.
constexpr float kDistanceScale = 128.f / FontFace::kPadding;

}  // namespace

struct FontFace::Rasteriser {
    stbtt_fontinfo info{};
    float scale = 0.f;
};

FontFace::FontFace(FontFile file, std::unique_ptr<Rasteriser> rasteriser)
    : file_(std::move(file)), rasteriser_(std::move(rasteriser)) {}

FontFace::~FontFace() = default;

std::unique_ptr<FontFace> FontFace::Load(const std::string& path, float pixelsPerEm) {
    std::optional<FontFile> file = FontFile::Load(path);
    if (!file) return nullptr;
    const auto refuse = [&path](const std::string& why) {
        Log::Error("cannot use font " + path + ": " + why);
        Resources::MarkBroken(path);
        return nullptr;
    };
    // stb_truetype reads the bytes in place, which do not move with the FontFace.
    std::unique_ptr<FontFace> font(new FontFace(std::move(*file), std::make_unique<Rasteriser>()));
    Rasteriser& tt = *font->rasteriser_;
    const unsigned char* data = font->file_.bytes().data();
    const int offset = stbtt_GetFontOffsetForIndex(data, 0);
    if (offset < 0 || !stbtt_InitFont(&tt.info, data, offset)) {
        return refuse("stb_truetype cannot read it");
    }
    if (stbtt_FindGlyphIndex(&tt.info, '?') == 0) return refuse("it has no '?' glyph");
    tt.scale = pixelsPerEm > 0.f ? stbtt_ScaleForMappingEmToPixels(&tt.info, pixelsPerEm)
                                 : stbtt_ScaleForPixelHeight(&tt.info, kBakePixels);
    font->pixelsPerEm_ = tt.scale / stbtt_ScaleForMappingEmToPixels(&tt.info, 1.f);
    int ascent = 0, descent = 0, gap = 0;
    stbtt_GetFontVMetrics(&tt.info, &ascent, &descent, &gap);
    font->ascent_ = static_cast<float>(ascent) * tt.scale;
    font->descent_ = static_cast<float>(descent) * tt.scale;
    font->lineGap_ = static_cast<float>(gap) * tt.scale;
    return font;
}

void FontFace::Kern(uint32_t first, const std::vector<uint32_t>& next,
                    std::vector<float>& out) const {
    out.resize(next.size());
    for (std::size_t i = 0; i < next.size(); ++i) {
        const int k = stbtt_GetCodepointKernAdvance(&rasteriser_->info, static_cast<int>(first),
                                                    static_cast<int>(next[i]));
        out[i] = static_cast<float>(k) * rasteriser_->scale;
    }
}

bool FontFace::Has(uint32_t codepoint) const {
    return stbtt_FindGlyphIndex(&rasteriser_->info, static_cast<int>(codepoint)) != 0;
}

std::optional<float> FontFace::Advance(uint32_t codepoint) const {
    const int index = stbtt_FindGlyphIndex(&rasteriser_->info, static_cast<int>(codepoint));
    if (index == 0 && codepoint != ' ') return std::nullopt;
    int advance = 0, bearing = 0;
    stbtt_GetGlyphHMetrics(&rasteriser_->info, index, &advance, &bearing);
    return static_cast<float>(advance) * rasteriser_->scale;
}

std::optional<FontFace::Glyph> FontFace::Bake(uint32_t codepoint) {
    stbtt_fontinfo& info = rasteriser_->info;
    const int index = stbtt_FindGlyphIndex(&info, static_cast<int>(codepoint));
    if (index == 0 && codepoint != ' ') return std::nullopt;
    Glyph g;
    int advance = 0, bearing = 0;
    stbtt_GetGlyphHMetrics(&info, index, &advance, &bearing);
    g.advance = static_cast<float>(advance) * rasteriser_->scale;
    int w = 0, h = 0, xoff = 0, yoff = 0;
    unsigned char* sdf = stbtt_GetGlyphSDF(&info, rasteriser_->scale, index, kPadding, 128,
                                           kDistanceScale, &w, &h, &xoff, &yoff);
    if (sdf && w > 0 && h > 0) {
        g.width = w;
        g.height = h;
        g.left = xoff;
        g.top = yoff;
        g.sdf.assign(sdf, sdf + static_cast<std::size_t>(w) * static_cast<std::size_t>(h));
    }
    if (sdf) stbtt_FreeSDF(sdf, nullptr);
    return g;
}

}  // namespace engine
