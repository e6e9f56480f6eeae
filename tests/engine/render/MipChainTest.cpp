// Mipmap halving on the CPU: the rounded mean of each 2 x 2 block, sides of 1 kept, and an
// odd last row or column left out.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "engine/render/MipChain.h"

namespace {

// A picture whose pixel (x, y) has every channel `value(x, y)`.
template <typename F>
std::vector<uint8_t> Picture(glm::ivec2 size, F value) {
    std::vector<uint8_t> rgba;
    for (int y = 0; y < size.y; ++y) {
        for (int x = 0; x < size.x; ++x) {
            for (int c = 0; c < 4; ++c) rgba.push_back(static_cast<uint8_t>(value(x, y) + c));
        }
    }
    return rgba;
}

struct HalveCase {
    glm::ivec2 size;
    glm::ivec2 half;
    std::vector<int> first;  // channel 0 of the halved pixels, rows from the top
};

TEST(MipChainTest, HalvingAveragesEachBlockAndKeepsSidesOfOne) {
    // Pixel values 10 * x + 50 * y: a block's mean says which pixels went into it.
    const HalveCase cases[] = {
        {{2, 2}, {1, 1}, {30}},       // (0 + 10 + 50 + 60) / 4
        {{4, 2}, {2, 1}, {30, 50}},   // two blocks side by side
        {{3, 3}, {1, 1}, {30}},       // odd last column and row left out
        {{1, 4}, {1, 2}, {25, 125}},  // (0 + 0 + 50 + 50) / 4: the side of 1 kept
        {{4, 1}, {2, 1}, {5, 25}},    // (0 + 10 + 0 + 10) / 4
        {{1, 1}, {1, 1}, {0}},        // the last level stays itself
    };
    for (const HalveCase& c : cases) {
        const std::vector<uint8_t> in =
            Picture(c.size, [](int x, int y) { return 10 * x + 50 * y; });
        std::vector<uint8_t> out;
        const glm::ivec2 half = engine::HalveRgba(in.data(), c.size, out);
        EXPECT_EQ(half, c.half) << c.size.x << "x" << c.size.y;
        ASSERT_EQ(out.size(), static_cast<std::size_t>(half.x * half.y * 4));
        for (std::size_t i = 0; i < c.first.size(); ++i) {
            EXPECT_EQ(out[i * 4], c.first[i]) << c.size.x << "x" << c.size.y << " pixel " << i;
            // Every channel is its own mean: channel 3 is channel 0 plus 3 throughout.
            EXPECT_EQ(out[i * 4 + 3], c.first[i] + 3);
        }
    }
}

TEST(MipChainTest, MeansRoundToNearest) {
    // 1 + 2 + 2 + 2 = 7: 1.75 rounds to 2; 0 + 0 + 0 + 2 = 2: 0.5 rounds up to 1.
    const std::vector<uint8_t> sevens = {1, 1, 1, 1, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2};
    const std::vector<uint8_t> twos = {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 2, 2, 2, 2};
    std::vector<uint8_t> out;
    engine::HalveRgba(sevens.data(), {2, 2}, out);
    EXPECT_EQ(out, (std::vector<uint8_t>{2, 2, 2, 2}));
    engine::HalveRgba(twos.data(), {2, 2}, out);
    EXPECT_EQ(out, (std::vector<uint8_t>{1, 1, 1, 1}));
}

}  // namespace
