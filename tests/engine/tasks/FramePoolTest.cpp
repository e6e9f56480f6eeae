// Coroutine frames come from slabs: every live block must be its own memory, and a freed
// block must be what the next frame of its size gets.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <utility>
#include <vector>

#include "engine/tasks/FramePool.h"

namespace {

using engine::FramePool;

TEST(FramePoolTest, LiveBlocksOfEverySizeNeverOverlapAndFreedOnesAreReused) {
    // Sizes across classes (0 and the pooled limit included), more of each than a first
    // slab holds, so blocks from several slabs are alive at once.
    const std::size_t sizes[] = {0, 1, 64, 65, 200, 1000, 4031};
    std::vector<std::pair<unsigned char*, std::size_t>> live;  // block, size asked
    const auto bytes = [](std::size_t size) { return std::max<std::size_t>(size, 1); };
    for (std::size_t size : sizes) {
        for (int i = 0; i < 40; ++i) {
            auto* p = static_cast<unsigned char*>(FramePool::Allocate(size));
            ASSERT_NE(p, nullptr);
            EXPECT_EQ(reinterpret_cast<std::uintptr_t>(p) % alignof(std::max_align_t), 0u);
            std::memset(p, static_cast<int>(live.size() & 0xff), bytes(size));
            live.emplace_back(p, size);
        }
    }
    // Each block still holds its own pattern: no other block was laid over it.
    for (std::size_t i = 0; i < live.size(); ++i) {
        const auto [p, n] = live[i];
        for (std::size_t b = 0; b < bytes(n); ++b) ASSERT_EQ(p[b], i & 0xff) << "block " << i;
    }
    std::vector<std::pair<unsigned char*, std::size_t>> byAddress = live;
    std::sort(byAddress.begin(), byAddress.end());
    for (std::size_t i = 1; i < byAddress.size(); ++i) {
        EXPECT_GE(byAddress[i].first, byAddress[i - 1].first + bytes(byAddress[i - 1].second));
    }

    // The block freed last is the next one handed out for its size.
    const auto [last, lastSize] = live.back();
    FramePool::Free(last, lastSize);
    EXPECT_EQ(FramePool::Allocate(lastSize), last);
    for (const auto& [p, size] : live) FramePool::Free(p, size);
}

}  // namespace
