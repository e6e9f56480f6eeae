// Size-class free lists for coroutine frames, filled a slab at a time; blocks are kept for
// reuse, never returned.
#include "engine/tasks/FramePool.h"

#include <array>
#include <new>

namespace engine {
namespace {

constexpr std::size_t kGranule = 64;
constexpr std::size_t kClasses = 64;  // frames up to 4 KiB are pooled

struct FreeBlock {
    FreeBlock* next;
};

constexpr std::size_t kFirstSlab = 8;  // blocks

struct SizeClass {
    FreeBlock* free = nullptr;
    std::size_t blocks = 0;  // ever made for this class
};

std::array<SizeClass, kClasses>& Classes() {
    static std::array<SizeClass, kClasses> classes{};
    return classes;
}

// A class that runs dry grows by as many blocks as it has, in one allocation: the number of
// trips to the heap stays logarithmic in the most frames ever alive at once, so a busier
// moment than any before costs one allocation, not one per frame.
FreeBlock* Grow(SizeClass& sc, std::size_t blockSize) {
    const std::size_t n = sc.blocks < kFirstSlab ? kFirstSlab : sc.blocks;
    auto* slab = static_cast<unsigned char*>(::operator new(n* blockSize));
    for (std::size_t i = 0; i < n; ++i) {
        auto* block = reinterpret_cast<FreeBlock*>(slab + i * blockSize);
        block->next =
            i + 1 < n ? reinterpret_cast<FreeBlock*>(slab + (i + 1) * blockSize) : nullptr;
    }
    sc.blocks += n;
    return reinterpret_cast<FreeBlock*>(slab);
}

std::size_t ClassOf(std::size_t size) {
    // Class 0 would make blocks of no size.
    return size == 0 ? 1 : (size + kGranule - 1) / kGranule;
}

}  // namespace

void* FramePool::Allocate(std::size_t size) {
    const std::size_t c = ClassOf(size);
    if (c >= kClasses) return ::operator new(size);
    SizeClass& sc = Classes()[c];
    if (!sc.free) sc.free = Grow(sc, c * kGranule);
    FreeBlock* block = sc.free;
    sc.free = block->next;
    return block;
}

void FramePool::Free(void* p, std::size_t size) noexcept {
    const std::size_t c = ClassOf(size);
    if (c >= kClasses) {
        ::operator delete(p);
        return;
    }
    auto* block = static_cast<FreeBlock*>(p);
    SizeClass& sc = Classes()[c];
    block->next = sc.free;
    sc.free = block;
}

}  // namespace engine
