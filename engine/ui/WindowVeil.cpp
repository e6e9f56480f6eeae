// Veils composited one over another into the colour the bars are drawn over with.
#include "engine/ui/WindowVeil.h"

#include <algorithm>

#include "engine/render/Image.h"

namespace engine {

glm::vec4 WindowVeil::Of(const WidgetLayout& layout) {
    glm::vec3 premultiplied(0.f);
    float alpha = 0.f;
    for (const WidgetLayout::Widget& w : layout.widgets()) {
        if (!w.image || !w.image->veilsWindow) continue;
        const glm::vec4 c = w.image->color;
        const float a = std::clamp(c.w, 0.f, 1.f);
        // "Over": the later veil on top of what the earlier ones made.
        premultiplied = glm::vec3(c) * a + premultiplied * (1.f - a);
        alpha = a + alpha * (1.f - a);
    }
    if (alpha <= 0.f) return glm::vec4(0.f);
    return glm::vec4(premultiplied / alpha, alpha);
}

}  // namespace engine
