// The CPU box filter that halves a picture for its next mipmap level.
#include "engine/render/MipChain.h"

#include <algorithm>

namespace engine {

// Sides round down but not below 1: 5 x 3 becomes 2 x 1. `out` is resized before `rgba` is read,
// so it must not be the vector that holds the source.
glm::ivec2 HalveRgba(const uint8_t* rgba, glm::ivec2 size, std::vector<uint8_t>& out) {
    const glm::ivec2 half = glm::max(size / 2, glm::ivec2(1));
    out.resize(static_cast<std::size_t>(half.x) * static_cast<std::size_t>(half.y) * 4);
    const std::size_t stride = static_cast<std::size_t>(size.x) * 4;
    for (int y = 0; y < half.y; ++y) {
        const uint8_t* row0 = rgba + static_cast<std::size_t>(2 * y) * stride;
        // The clamp matters only for a height of 1, where row 0 is averaged with itself; the
        // column clamp below does the same for width.
        const uint8_t* row1 =
            rgba + static_cast<std::size_t>(std::min(2 * y + 1, size.y - 1)) * stride;
        uint8_t* dst = out.data() + static_cast<std::size_t>(y) * half.x * 4;
        for (int x = 0; x < half.x; ++x) {
            const std::size_t a = static_cast<std::size_t>(2 * x) * 4;
            const std::size_t b = static_cast<std::size_t>(std::min(2 * x + 1, size.x - 1)) * 4;
            for (int c = 0; c < 4; ++c) {
                // The sum is at most 1020, and adding 2 rounds to nearest: 1, 2, 2, 2 gives 9 / 4
                // = 2.
                const unsigned sum = row0[a + c] + row0[b + c] + row1[a + c] + row1[b + c];
                dst[x * 4 + c] = static_cast<uint8_t>((sum + 2) / 4);
            }
        }
    }
    return half;
}

}  // namespace engine
