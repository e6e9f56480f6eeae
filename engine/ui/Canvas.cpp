// Canvas scale from the screen size and the reference resolution.
#include "engine/ui/Canvas.h"

#include <algorithm>
#include <cmath>

#include "engine/services/App.h"

namespace engine {

float Canvas::ScaleFactor(glm::vec2 screen, glm::vec2 reference, float match) {
    // A zero or negative size has no usable logarithm. Scale 1 also keeps Size from dividing by
    // zero.
    if (screen.x <= 0.f || screen.y <= 0.f || reference.x <= 0.f || reference.y <= 0.f) {
        return 1.f;
    }
    const float t = std::clamp(match, 0.f, 1.f);
    const float logWidth = std::log2(screen.x / reference.x);
    const float logHeight = std::log2(screen.y / reference.y);
    // A 2160x1920 screen on a 1080x1920 reference has logs 1 and 0; match 0.5 gives 2^0.5, about
    // 1.41.
    return std::exp2(logWidth + (logHeight - logWidth) * t);
}

float Canvas::ScaleFactor() const {
    return ScaleFactor(glm::vec2(App::screenSize()), referenceResolution, matchWidthOrHeight);
}

glm::vec2 Canvas::Size() const {
    return glm::vec2(App::screenSize()) / ScaleFactor();
}

}  // namespace engine
