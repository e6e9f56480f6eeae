// The linear blend every motion of the game uses: lerp(a, b, t) with t clamped to [0, 1].
#pragma once

#include <algorithm>
#include <cmath>

#include <glm/glm.hpp>

namespace game {

class Blend {
  public:
    // std::lerp and glm::mix weigh both ends, so t = 1 lands exactly on `b`; the
    // a + (b - a) * t form can miss it by a rounding step, and several motions promise
    // an exact end through the clamp alone.
    static float Lerp(float a, float b, float t) {
        return std::lerp(a, b, std::clamp(t, 0.f, 1.f));
    }
    template <class V>
    static V Lerp(const V& a, const V& b, float t) {
        return glm::mix(a, b, std::clamp(t, 0.f, 1.f));
    }
};

}  // namespace game
