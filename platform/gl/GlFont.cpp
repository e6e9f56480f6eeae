// The glyph atlas the font's distance fields are packed into, and text layout.
#include "platform/gl/GlFont.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "engine/render/FontFace.h"
#include "engine/render/TextFit.h"
#include "engine/services/Log.h"

namespace engine {
namespace {

constexpr float kBakePixels = FontFace::kBakePixels;
// The distance field's value steps per bake pixel.
constexpr float kDistanceScale = 128.f / FontFace::kPadding;
// About three hundred glyphs at the bake size: far more than the game's texts use.
constexpr int kAtlasSize = 1024;

constexpr uint32_t kFirstAscii = 32, kLastAscii = 126;
constexpr int kAscii = static_cast<int>(kLastAscii - kFirstAscii + 1);
constexpr uint32_t kFallback = '?';

constexpr auto NextCodepoint = &TextFit::NextCodepoint;

}  // namespace

GlFont::GlFont() = default;

GlFont::~GlFont() {
    if (atlas_) glDeleteTextures(1, &atlas_);
}

bool GlFont::Load(const std::string& path) {
    std::unique_ptr<FontFace> face = FontFace::Load(path);
    if (!face) return false;
    ascent_ = face->ascent();
    descent_ = face->descent();
    lineGap_ = face->lineGap();

    asciiKern_.clear();
    asciiKern_.reserve(static_cast<std::size_t>(kAscii * kAscii));
    std::vector<uint32_t> ascii(kAscii);
    for (int i = 0; i < kAscii; ++i) ascii[i] = kFirstAscii + static_cast<uint32_t>(i);
    std::vector<float> row;
    for (const uint32_t a : ascii) {
        face->Kern(a, ascii, row);
        asciiKern_.insert(asciiKern_.end(), row.begin(), row.end());
    }
    face_ = std::move(face);

    glyphs_.clear();
    others_.clear();
    latin1_.fill(0);
    shelfX_ = shelfY_ = shelfHeight_ = 0;
    atlasFull_ = false;
    if (!atlas_) glGenTextures(1, &atlas_);
    glBindTexture(GL_TEXTURE_2D, atlas_);
    const std::vector<unsigned char> empty(static_cast<std::size_t>(kAtlasSize * kAtlasSize), 0);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, kAtlasSize, kAtlasSize, 0, GL_RED, GL_UNSIGNED_BYTE,
                 empty.data());
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    path_ = path;
    // Without a fallback glyph there is nothing to show for missing letters, or at all.
    if (Bake(kFallback) < 0) {
        Log::Error("renderer: font " + path + " has no '?' glyph; text is not drawn");
        glDeleteTextures(1, &atlas_);
        atlas_ = 0;
        return false;
    }
    Log::Info("renderer: font " + path);
    return true;
}

int GlFont::Bake(uint32_t codepoint) {
    const std::optional<FontFace::Glyph> baked = face_->Bake(codepoint);
    if (!baked) return -1;
    Glyph g;
    g.codepoint = codepoint;
    g.advance = baked->advance;
    const int w = baked->width, h = baked->height;
    if (w > 0 && h > 0) {
        if (shelfX_ + w > kAtlasSize) {
            shelfX_ = 0;
            shelfY_ += shelfHeight_ + 1;
            shelfHeight_ = 0;
        }
        if (shelfY_ + h > kAtlasSize || w > kAtlasSize) {
            if (!atlasFull_) Log::Error("renderer: the glyph atlas is full; new letters are blank");
            atlasFull_ = true;
        } else {
            glBindTexture(GL_TEXTURE_2D, atlas_);
            glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
            glTexSubImage2D(GL_TEXTURE_2D, 0, shelfX_, shelfY_, w, h, GL_RED, GL_UNSIGNED_BYTE,
                            baked->sdf.data());
            g.visible = true;
            g.x0 = static_cast<float>(baked->left);
            g.x1 = static_cast<float>(baked->left + w);
            g.y1 = static_cast<float>(-baked->top);
            g.y0 = static_cast<float>(-baked->top - h);
            const float size = static_cast<float>(kAtlasSize);
            g.uvTopLeft =
                glm::vec2(static_cast<float>(shelfX_), static_cast<float>(shelfY_)) / size;
            g.uvBottomRight =
                glm::vec2(static_cast<float>(shelfX_ + w), static_cast<float>(shelfY_ + h)) / size;
            shelfX_ += w + 1;
            shelfHeight_ = std::max(shelfHeight_, h);
        }
    }
    glyphs_.push_back(g);
    const int at = static_cast<int>(glyphs_.size()) - 1;
    if (codepoint < 256) {
        latin1_[codepoint] = static_cast<int16_t>(at + 1);
    } else {
        const auto it =
            std::lower_bound(others_.begin(), others_.end(), std::make_pair(codepoint, 0));
        others_.insert(it, {codepoint, at});
    }
    return at;
}

const GlFont::Glyph& GlFont::Get(uint32_t codepoint) {
    int index = -1;
    if (codepoint < 256) {
        index = latin1_[codepoint] - 1;
    } else {
        const auto it =
            std::lower_bound(others_.begin(), others_.end(), std::make_pair(codepoint, 0));
        if (it != others_.end() && it->first == codepoint) index = it->second;
    }
    if (index < 0) index = Bake(codepoint);
    if (index < 0) {
        // Missing from the font: remember it as the fallback so the lookup is not repeated.
        index = latin1_[kFallback] - 1;
        if (codepoint < 256) {
            latin1_[codepoint] = static_cast<int16_t>(index + 1);
        } else {
            others_.insert(
                std::lower_bound(others_.begin(), others_.end(), std::make_pair(codepoint, 0)),
                {codepoint, index});
        }
    }
    return glyphs_[static_cast<std::size_t>(index)];
}

float GlFont::Kern(uint32_t a, uint32_t b) const {
    if (a < kFirstAscii || a > kLastAscii || b < kFirstAscii || b > kLastAscii) return 0.f;
    return asciiKern_[static_cast<std::size_t>((a - kFirstAscii) * kAscii + (b - kFirstAscii))];
}

float GlFont::MeasureBake(std::string_view text, std::size_t begin, std::size_t end) {
    float width = 0.f;
    uint32_t prev = 0;
    for (std::size_t i = begin; i < end;) {
        const uint32_t cp = NextCodepoint(text, i);
        width += Get(cp).advance + Kern(prev, cp);
        prev = cp;
    }
    return width;
}

float GlFont::Measure(std::string_view text, float size) {
    if (!ready()) return 0.f;
    return MeasureBake(text, 0, text.size()) * size / kBakePixels;
}

void GlFont::BreakLines(std::string_view text, bool wrap, float maxWidth) {
    TextFit::BreakLines(
        text, wrap, maxWidth,
        [this](uint32_t prev, uint32_t cp) { return Get(cp).advance + Kern(prev, cp); }, lines_);
}

TextFit::Fit GlFont::Fit(std::string_view text, float size, bool wrap, glm::vec2 box) {
    if (!ready()) return {size, true, 0.f, 0.f};
    return TextFit::Size(
        text, size, wrap, box, kBakePixels, (ascent_ - descent_ + lineGap_) / kBakePixels,
        [this](uint32_t prev, uint32_t cp) { return Get(cp).advance + Kern(prev, cp); });
}

void GlFont::Layout(std::string_view text, float size, TextAnchor align, bool wrap,
                    glm::vec2 boxMin, glm::vec2 boxSize, std::vector<Quad>& out) {
    if (!ready() || text.empty() || !(size > 0.f)) return;
    const float k = size / kBakePixels;
    BreakLines(text, wrap && boxSize.x > 0.f, boxSize.x / k);

    const glm::vec2 f = AnchorFraction(align);
    const float advance = (ascent_ - descent_ + lineGap_) * k;
    const float blockHeight = size + static_cast<float>(lines_.size() - 1) * advance;
    const float blockTop = boxMin.y + f.y * boxSize.y + (1.f - f.y) * blockHeight;
    float baseline = blockTop - ascent_ * k;
    for (const TextFit::Line& line : lines_) {
        float pen = boxMin.x + f.x * (boxSize.x - line.width * k);
        uint32_t prev = 0;
        for (std::size_t i = line.begin; i < line.end;) {
            const uint32_t cp = NextCodepoint(text, i);
            const Glyph& g = Get(cp);
            pen += Kern(prev, cp) * k;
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

float GlFont::OutlineEdge(float thickness, float size) const {
    if (!(size > 0.f)) return kEdge;
    const float bakePixels = thickness * kBakePixels / size;
    return std::clamp(kEdge - bakePixels * kDistanceScale / 255.f, 0.04f, kEdge);
}

}  // namespace engine
