// Heap allocation counting for the benchmarks: the benchmark binary's global operator
// new and delete live in AllocCounter.cpp and count every allocation made through them.
#pragma once

namespace game {

class AllocCounter {
  public:
    AllocCounter() = delete;

    // Allocations since the program started; take differences around the measured code.
    static long long count();
};

}  // namespace game
