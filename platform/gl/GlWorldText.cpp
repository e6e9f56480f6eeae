// TextMesh glyphs placed in the camera plane.
#include "platform/gl/GlWorldText.h"

#include <cmath>

#include "engine/render/TextMesh.h"

namespace engine {

// Lays the text out flat around a zero-sized box at the local origin, then maps each glyph corner
// to `origin + right * x + up * y`, so the glyphs lie in the plane of the two axes.
void GlWorldText::Add(const TextMesh& text, glm::vec3 origin, float scale, glm::vec3 right,
                      glm::vec3 up, GlFont& font, GlSprites& sprites) {
    // The sign of the scale is dropped, so a mirrored node keeps readable text; the negated test
    // below also turns away a NaN size.
    const float size = text.characterSize * std::fabs(scale);
    if (text.text.empty() || !(size > 0.f) || text.color.w <= 0.f || !font.ready()) return;
    glyphs_.clear();
    font.Layout(text.text, size, text.anchor, false, glm::vec2(0.f), glm::vec2(0.f), glyphs_);
    const auto at = [&](float x, float y) { return origin + right * x + up * y; };
    const glm::vec2 params(1.f, GlFont::kEdge);
    const glm::vec4 c = text.color;
    using V = GlSprites::Vertex;
    for (const GlFont::Quad& q : glyphs_) {
        sprites.Add(0, V{at(q.min.x, q.max.y), q.uvTopLeft, c, params},
                    V{at(q.max.x, q.max.y), {q.uvBottomRight.x, q.uvTopLeft.y}, c, params},
                    V{at(q.max.x, q.min.y), q.uvBottomRight, c, params},
                    V{at(q.min.x, q.min.y), {q.uvTopLeft.x, q.uvBottomRight.y}, c, params});
    }
}

}  // namespace engine
