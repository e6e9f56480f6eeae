// The uniform random generator of the game: integer draws in [min, max), real
// draws in [a, b]. Seeded from the system unless --seed or a test seeds it.
#pragma once

#include <cstdint>

namespace engine {

class Random {
  public:
    static void Seed(uint64_t seed);
    static void SeedFromSystem();
    // Uniform in [min, max); min when the range is empty.
    static int Range(int min, int max);
    // Uniform in [a, b], both ends included.
    static float Range(float a, float b);

  private:
    static uint32_t Next();
};

}  // namespace engine
