// Recycles coroutine frames by size class so starting a frame task in steady
// play does not reach the heap once the pool has warmed up.
#pragma once

#include <cstddef>

namespace engine {

class FramePool {
  public:
    static void* Allocate(std::size_t size);
    static void Free(void* p, std::size_t size) noexcept;
};

}  // namespace engine
