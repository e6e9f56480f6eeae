// Widget pictures and texts to quads.
#include "platform/gl/GlWidgets.h"

#include <algorithm>

#include "engine/render/Image.h"
#include "engine/render/Text.h"

namespace engine {
namespace {

using V = GlSprites::Vertex;

// The third component of 1 lets the matrix's translation apply.
glm::vec3 At(const glm::mat3& toScreen, glm::vec2 local) {
    return glm::vec3(glm::vec2(toScreen * glm::vec3(local, 1.f)), 0.f);
}

// Local y points up, so `hi.y` goes with the top of the glyph's picture. The offset is added
// before `toScreen`, so it scales and turns with the widget.
void AddGlyphs(const std::vector<GlFont::Quad>& glyphs, const glm::mat3& toScreen, glm::vec2 offset,
               glm::vec4 color, float edge, GlSprites& sprites) {
    const glm::vec2 params(1.f, edge);
    for (const GlFont::Quad& q : glyphs) {
        const glm::vec2 lo = q.min + offset, hi = q.max + offset;
        sprites.Add(0, V{At(toScreen, {lo.x, hi.y}), q.uvTopLeft, color, params},
                    V{At(toScreen, hi), {q.uvBottomRight.x, q.uvTopLeft.y}, color, params},
                    V{At(toScreen, {hi.x, lo.y}), q.uvBottomRight, color, params},
                    V{At(toScreen, lo), {q.uvTopLeft.x, q.uvBottomRight.y}, color, params});
    }
}

}  // namespace

void GlWidgets::Add(const WidgetLayout& layout, GlTextureCache& textures, GlFont* font,
                    GlSprites& sprites) {
    for (const WidgetLayout::Widget& w : layout.widgets()) {
        // The clip stays set in the batch until changed, so each widget sets its own or clears the
        // last one's.
        sprites.SetClip(w.clipped ? &w.clip : nullptr);
        if (const Image* image = w.image) {
            const float fill = std::clamp(image->fillAmount, 0.f, 1.f);
            if (fill > 0.f && image->color.w > 0.f) {
                const GLuint tex = textures.Get(image->texture);
                // The fill shortens the quad and its u range alike, so the picture is cut and not
                // squeezed: a width of 200 at fill 0.25 gives 50 units, with u ending at 0.25.
                const float x0 = w.min.x, x1 = w.min.x + w.size.x * fill;
                const float y0 = w.min.y, y1 = w.min.y + w.size.y;
                const glm::vec4 c = image->color;
                const glm::vec2 p(0.f);
                sprites.Add(tex, V{At(w.toScreen, {x0, y1}), {0.f, 0.f}, c, p},
                            V{At(w.toScreen, {x1, y1}), {fill, 0.f}, c, p},
                            V{At(w.toScreen, {x1, y0}), {fill, 1.f}, c, p},
                            V{At(w.toScreen, {x0, y0}), {0.f, 1.f}, c, p});
            }
        }
        if (w.text && font && font->ready()) AddText(w, *font, sprites);
    }
    // Quads that others add to the same batch afterwards must not inherit the last widget's clip.
    sprites.SetClip(nullptr);
}

void GlWidgets::AddText(const WidgetLayout::Widget& w, GlFont& font, GlSprites& sprites) {
    const Text& t = *w.text;
    // A fully transparent text colour drops the shadow or outline as well.
    if (t.text.empty() || t.color.w <= 0.f) return;
    glyphs_.clear();
    const float size = font.Fit(t.text, t.fontSize, t.wrap, w.size).size;
    font.Layout(t.text, size, t.alignment, t.wrap, w.min, w.size, glyphs_);
    // The effect's quads go in before the text's own, since the batch draws in the order of
    // adding. Both passes reuse one layout: a shadow moves it by `effectDistance`, an outline
    // keeps it in place with a different distance edge, taken from `effectDistance.x` alone.
    switch (t.effect) {
        case Text::Effect::Shadow:
            AddGlyphs(glyphs_, w.toScreen, t.effectDistance, t.effectColor, GlFont::kEdge, sprites);
            break;
        case Text::Effect::Outline:
            AddGlyphs(glyphs_, w.toScreen, glm::vec2(0.f), t.effectColor,
                      font.OutlineEdge(t.effectDistance.x, size), sprites);
            break;
        case Text::Effect::None:
            break;
    }
    AddGlyphs(glyphs_, w.toScreen, glm::vec2(0.f), t.color, GlFont::kEdge, sprites);
}

}  // namespace engine
