// Fonts parsed and glyphs baked with FreeType on the desktop, which is built and fuzzed for
// untrusted files; its distance fields match the browser build's stb_truetype ones.
#include "engine/render/FontFace.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_MODULE_H

#include <cstring>
#include <utility>

#include "engine/assets/Resources.h"
#include "engine/services/Log.h"

namespace engine {
namespace {

// Outlines as drawn, without hinting: the glyphs are scaled far from the bake size anyway.
constexpr FT_Int32 kLoadFlags = FT_LOAD_NO_HINTING | FT_LOAD_NO_BITMAP;

}  // namespace

struct FontFace::Rasteriser {
    FT_Library library = nullptr;
    FT_Face face = nullptr;
    ~Rasteriser() {
        if (face) FT_Done_Face(face);
        if (library) FT_Done_FreeType(library);
    }
};

FontFace::FontFace(FontFile file, std::unique_ptr<Rasteriser> rasteriser)
    : file_(std::move(file)), rasteriser_(std::move(rasteriser)) {}

FontFace::~FontFace() = default;

std::unique_ptr<FontFace> FontFace::Load(const std::string& path) {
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
    if (FT_Property_Set(r->library, "sdf", "spread", &spread) != 0) {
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
    // Sized by ascent to descent, as the layout measures a line.
    FT_Size_RequestRec size{FT_SIZE_REQUEST_TYPE_REAL_DIM, 0,
                            static_cast<FT_Long>(kBakePixels * 64.f), 0, 0};
    if (FT_Request_Size(face, &size) != 0) return refuse("it cannot be scaled");
    const float scale = kBakePixels / static_cast<float>(extent);
    font->ascent_ = static_cast<float>(face->ascender) * scale;
    font->descent_ = static_cast<float>(face->descender) * scale;
    font->lineGap_ = static_cast<float>(face->height - extent) * scale;
    if (font->lineGap_ < 0.f) font->lineGap_ = 0.f;
    // Every printable ASCII letter is read once now, so a damaged outline ends the start
    // instead of turning up as a blank letter mid-game.
    if (FT_Get_Char_Index(face, '?') == 0) return refuse("it has no '?' glyph");
    for (FT_ULong c = 32; c < 127; ++c) {
        const FT_UInt index = FT_Get_Char_Index(face, c);
        if (index != 0 && FT_Load_Glyph(face, index, kLoadFlags) != 0) {
            return refuse(std::string("its glyph for '") + static_cast<char>(c) + "' is damaged");
        }
    }
    return font;
}

float FontFace::Kern(uint32_t a, uint32_t b) const {
    const FT_Face face = rasteriser_->face;
    if (!FT_HAS_KERNING(face)) return 0.f;
    FT_Vector k{0, 0};
    if (FT_Get_Kerning(face, FT_Get_Char_Index(face, a), FT_Get_Char_Index(face, b),
                       FT_KERNING_UNFITTED, &k) != 0) {
        return 0.f;
    }
    return static_cast<float>(k.x) / 64.f;
}

std::optional<FontFace::Glyph> FontFace::Bake(uint32_t codepoint) {
    const FT_Face face = rasteriser_->face;
    const FT_UInt index = FT_Get_Char_Index(face, codepoint);
    if (index == 0 && codepoint != ' ') return std::nullopt;
    if (FT_Load_Glyph(face, index, kLoadFlags) != 0) return std::nullopt;
    Glyph g;
    const FT_GlyphSlot slot = face->glyph;
    g.advance = static_cast<float>(slot->linearHoriAdvance) / 65536.f;
    // An empty outline (a space) has no field; a damaged one renders nothing.
    if (slot->outline.n_points == 0 || FT_Render_Glyph(slot, FT_RENDER_MODE_SDF) != 0) return g;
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
