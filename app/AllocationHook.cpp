// The game executable's global operator new: counts every heap allocation, then
// allocates as usual.
#include <cstdlib>
#include <new>

#include "app/AllocationCounter.h"

namespace {

// Replaces the global allocation operators so that each form of new defined here adds one to
// AllocationCounter before it asks the C heap for memory, and each delete hands its block to
// std::free. This constant exists for its initializer, which marks the counter as installed during
// static initialization.
const bool g_marked = [] {
    game::AllocationCounter::MarkInstalled();
    return true;
}();

// malloc(0) may return null, which would be taken here for exhausted memory, so a size of 0 asks
// for 1 byte.
void* Allocate(std::size_t size) {
    game::AllocationCounter::Add();
    if (void* p = std::malloc(size == 0 ? 1 : size)) return p;
    throw std::bad_alloc();
}

void* AllocateAligned(std::size_t size, std::align_val_t align) {
    game::AllocationCounter::Add();
    const auto a = static_cast<std::size_t>(align);
    // Rounds up to a multiple of the alignment for aligned_alloc: 20 bytes at 16 become (20 + 15)
    // / 16 * 16 = 32.
    const std::size_t rounded = (size + a - 1) / a * a;
    if (void* p = std::aligned_alloc(a, rounded == 0 ? a : rounded)) return p;
    throw std::bad_alloc();
}

}  // namespace

void* operator new(std::size_t size) {
    return Allocate(size);
}
void* operator new[](std::size_t size) {
    return Allocate(size);
}
void* operator new(std::size_t size, std::align_val_t a) {
    return AllocateAligned(size, a);
}
void* operator new[](std::size_t size, std::align_val_t a) {
    return AllocateAligned(size, a);
}
// Returns null on failure instead of throwing, so it cannot go through Allocate.
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    game::AllocationCounter::Add();
    return std::malloc(size == 0 ? 1 : size);
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
    game::AllocationCounter::Add();
    return std::malloc(size == 0 ? 1 : size);
}
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete[](void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::size_t) noexcept {
    std::free(p);
}
void operator delete(void* p, std::align_val_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::align_val_t) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t, std::align_val_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept {
    std::free(p);
}
