// Fonts parsed and glyphs baked with FreeType on the desktop, kerned by HarfBuzz (FreeType
// reads only the old kern table, most fonts kern in GPOS); both are built and fuzzed for
// untrusted files. The distance fields match the browser build's stb_truetype ones.
#include "engine/render/FontFace.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_MODULE_H
#include FT_ADVANCES_H
#include <hb.h>

#include <cstring>
#include <iterator>
#include <utility>

#include "engine/assets/Resources.h"
#include "engine/services/Log.h"

namespace engine {
namespace {

// Outlines as drawn, without hinting: the glyphs are scaled far from the bake size anyway.
constexpr FT_Int32 kLoadFlags = FT_LOAD_NO_HINTING | FT_LOAD_NO_BITMAP;
// Four lines, in 26.6 pixels at the bake size: no letter of a usable font is this large, and
// the field of one that is would take much of the atlas, and of the memory.
constexpr FT_Pos kLargestLetter = static_cast<FT_Pos>(4 * FontFace::kBakePixels * 64);

}  // namespace

struct FontFace::Rasteriser {
    FT_Library library = nullptr;
    FT_Face face = nullptr;
    hb_font_t* shaper = nullptr;  // in font units
    hb_buffer_t* pair = nullptr;  // reused for every row of kerning
    float scale = 0.f;            // pixels per font unit
    ~Rasteriser() {
        if (pair) hb_buffer_destroy(pair);
        if (shaper) hb_font_destroy(shaper);
        if (face) FT_Done_Face(face);
        if (library) FT_Done_FreeType(library);
    }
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
    auto r = std::make_unique<Rasteriser>();
    if (FT_Init_FreeType(&r->library) != 0) return refuse("FreeType cannot start");
    const FT_Int spread = kPadding;
    if (FT_Property_Set(r->library, "bsdf", "spread", &spread) != 0) {
        return refuse("this FreeType has no distance-field renderer");
    }
    // The face is opened on the bytes the FontFace keeps, which do not move with it.
    std::unique_ptr<FontFace> font(new FontFace(std::move(*file), std::move(r)));
    Rasteriser& ft = *font->rasteriser_;
    const std::vector<uint8_t>& bytes = font->file_.bytes();
    if (FT_New_Memory_Face(ft.library, bytes.data(), static_cast<FT_Long>(bytes.size()), 0,
                           &ft.face) != 0) {
        ft.face = nullptr;
        return refuse("FreeType cannot read it");
    }
    const FT_Face face = ft.face;
    if (!FT_IS_SCALABLE(face)) return refuse("it has no outlines");
    const int extent = face->ascender - face->descender;
    if (extent <= 0 || face->units_per_EM == 0) return refuse("its ascent and descent are wrong");
    // Sized by ascent to descent, as the layout measures a line, unless the em is given.
    const bool byEm = pixelsPerEm > 0.f;
    FT_Size_RequestRec size{byEm ? FT_SIZE_REQUEST_TYPE_NOMINAL : FT_SIZE_REQUEST_TYPE_REAL_DIM, 0,
                            static_cast<FT_Long>((byEm ? pixelsPerEm : kBakePixels) * 64.f), 0, 0};
    if (FT_Request_Size(face, &size) != 0) return refuse("it cannot be scaled");
    const float scale = byEm ? pixelsPerEm / static_cast<float>(face->units_per_EM)
                             : kBakePixels / static_cast<float>(extent);
    font->pixelsPerEm_ = scale * static_cast<float>(face->units_per_EM);
    ft.scale = scale;
    font->ascent_ = static_cast<float>(face->ascender) * scale;
    font->descent_ = static_cast<float>(face->descender) * scale;
    font->lineGap_ = static_cast<float>(face->height - extent) * scale;
    if (font->lineGap_ < 0.f) font->lineGap_ = 0.f;
    // Every printable ASCII letter is read once now, so a damaged outline ends the start
    // instead of turning up as a blank letter mid-game. A letter many lines tall is damage
    // too: a few of them would fill the glyph atlas.
    if (FT_Get_Char_Index(face, '?') == 0) return refuse("it has no '?' glyph");
    for (FT_ULong c = 32; c < 127; ++c) {
        const FT_UInt index = FT_Get_Char_Index(face, c);
        if (index == 0) continue;
        const std::string letter = std::string("its glyph for '") + static_cast<char>(c) + "'";
        if (FT_Load_Glyph(face, index, kLoadFlags) != 0) return refuse(letter + " is damaged");
        const FT_Glyph_Metrics& m = face->glyph->metrics;
        if (m.width > kLargestLetter || m.height > kLargestLetter) {
            return refuse(letter + " is four lines tall or wide");
        }
    }
    hb_blob_t* blob = hb_blob_create(reinterpret_cast<const char*>(bytes.data()),
                                     static_cast<unsigned>(bytes.size()), HB_MEMORY_MODE_READONLY,
                                     nullptr, nullptr);
    hb_face_t* shaped = hb_face_create(blob, 0);
    ft.shaper = hb_font_create(shaped);
    hb_face_destroy(shaped);
    hb_blob_destroy(blob);
    ft.pair = hb_buffer_create();
    if (!hb_buffer_allocation_successful(ft.pair)) return refuse("out of memory");
    return font;
}

void FontFace::Kern(uint32_t first, const std::vector<uint32_t>& next,
                    std::vector<float>& out) const {
    Rasteriser& r = *rasteriser_;
    out.assign(next.size(), 0.f);
    // One word shaped for the whole row, `first` before each letter in turn, ligatures off:
    // what each `first` gains or loses beside the letter after it is that pair's kerning.
    // Shaping pairs one by one takes a hundred times longer at start-up.
    static constexpr hb_feature_t kNoLigatures[] = {
        {HB_TAG('l', 'i', 'g', 'a'), 0, 0, ~0u},
        {HB_TAG('c', 'l', 'i', 'g'), 0, 0, ~0u},
        {HB_TAG('c', 'a', 'l', 't'), 0, 0, ~0u},
    };
    std::vector<uint32_t> word;
    word.reserve(next.size() * 2);
    for (const uint32_t n : next) {
        word.push_back(first);
        word.push_back(n);
    }
    hb_buffer_clear_contents(r.pair);
    hb_buffer_add_utf32(r.pair, word.data(), static_cast<int>(word.size()), 0,
                        static_cast<int>(word.size()));
    hb_buffer_set_direction(r.pair, HB_DIRECTION_LTR);
    hb_buffer_set_script(r.pair, HB_SCRIPT_LATIN);
    hb_shape(r.shaper, r.pair, kNoLigatures, std::size(kNoLigatures));
    unsigned count = 0;
    const hb_glyph_info_t* glyphs = hb_buffer_get_glyph_infos(r.pair, &count);
    const hb_glyph_position_t* at = hb_buffer_get_glyph_positions(r.pair, nullptr);
    // Anything but one glyph per letter (a font that joins letters anyway) is not kerned.
    if (count != word.size() || !glyphs || !at) return;
    for (std::size_t i = 0; i < next.size(); ++i) {
        const std::size_t g = 2 * i;
        const hb_position_t plain = hb_font_get_glyph_h_advance(r.shaper, glyphs[g].codepoint);
        out[i] = static_cast<float>(at[g].x_advance - plain) * r.scale;
    }
}

bool FontFace::Has(uint32_t codepoint) const {
    return FT_Get_Char_Index(rasteriser_->face, codepoint) != 0;
}

std::optional<float> FontFace::Advance(uint32_t codepoint) const {
    const FT_Face face = rasteriser_->face;
    const FT_UInt index = FT_Get_Char_Index(face, codepoint);
    if (index == 0 && codepoint != ' ') return std::nullopt;
    // In font units, so it is exactly the linear advance Bake reports, without loading.
    FT_Fixed units = 0;
    if (FT_Get_Advance(face, index, FT_LOAD_NO_SCALE, &units) != 0) return 0.f;
    return static_cast<float>(units) * rasteriser_->scale;
}

std::optional<FontFace::Glyph> FontFace::Bake(uint32_t codepoint) {
    const FT_Face face = rasteriser_->face;
    const FT_UInt index = FT_Get_Char_Index(face, codepoint);
    if (index == 0 && codepoint != ' ') return std::nullopt;
    Glyph g;
    g.advance = Advance(codepoint).value_or(0.f);
    if (FT_Load_Glyph(face, index, kLoadFlags) != 0) return g;
    const FT_GlyphSlot slot = face->glyph;
    // The field is made from the glyph's coverage bitmap: four times quicker than from the
    // outline, which would make the first screen wait, and as close to the browser build's.
    // An empty outline (a space) has no field, and a damaged or huge one is left blank.
    if (slot->outline.n_points == 0 || slot->metrics.width > kLargestLetter ||
        slot->metrics.height > kLargestLetter ||
        FT_Render_Glyph(slot, FT_RENDER_MODE_NORMAL) != 0 ||
        FT_Render_Glyph(slot, FT_RENDER_MODE_SDF) != 0) {
        return g;
    }
    const FT_Bitmap& bitmap = slot->bitmap;
    if (bitmap.pixel_mode != FT_PIXEL_MODE_GRAY || bitmap.width == 0 || bitmap.rows == 0 ||
        bitmap.pitch < static_cast<int>(bitmap.width)) {
        return g;
    }
    g.width = static_cast<int>(bitmap.width);
    g.height = static_cast<int>(bitmap.rows);
    g.left = slot->bitmap_left;
    g.top = -slot->bitmap_top;
    g.sdf.resize(static_cast<std::size_t>(g.width) * static_cast<std::size_t>(g.height));
    for (int y = 0; y < g.height; ++y) {
        std::memcpy(g.sdf.data() + static_cast<std::size_t>(y) * g.width,
                    bitmap.buffer + static_cast<std::ptrdiff_t>(y) * bitmap.pitch, bitmap.width);
    }
    return g;
}

}  // namespace engine
