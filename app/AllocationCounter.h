// Counts heap allocations for the headless figures. The counting operator new lives
// only in the game executable (app/AllocationHook.cpp), so test binaries count nothing
// and report that they cannot tell.
#pragma once

#include <atomic>
#include <cstdint>

namespace game {

class AllocationCounter {
  public:
    static uint64_t count() { return count_.load(std::memory_order_relaxed); }
    static bool installed() { return installed_; }

    // Hook only.
    static void Add() { count_.fetch_add(1, std::memory_order_relaxed); }
    static void MarkInstalled() { installed_ = true; }

  private:
    static inline std::atomic<uint64_t> count_{0};
    static inline bool installed_ = false;
};

}  // namespace game
