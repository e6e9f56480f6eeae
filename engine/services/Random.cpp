// PCG32: small, fast and the same sequence on every platform for a given seed.
#include "engine/services/Random.h"

#include <chrono>
#include <random>

namespace engine {
namespace {

// Draws come from one process-wide state that Next advances and both Range overloads consume. Gen
// fills it from system entropy and the clock on first use; Seed overwrites it, so a repeatable
// sequence needs Seed before the first draw and the same order of calls after it.
struct Pcg32 {
    uint64_t state = 0;
    uint64_t inc = 1;
};

Pcg32& Gen() {
    static Pcg32 gen = [] {
        Pcg32 g;
        std::random_device rd;
        const uint64_t s =
            (static_cast<uint64_t>(rd()) << 32) ^ rd() ^
            static_cast<uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count());
        // The increment must be odd for the generator to reach its full period.
        g.inc = (s << 1u) | 1u;
        g.state = s + g.inc;
        return g;
    }();
    return gen;
}

}  // namespace

void Random::Seed(uint64_t seed) {
    Pcg32& g = Gen();
    g.state = 0;
    g.inc = (seed << 1u) | 1u;
    Next();
    g.state += seed;
    Next();
}

void Random::SeedFromSystem() {
    std::random_device rd;
    Seed((static_cast<uint64_t>(rd()) << 32) ^ rd());
}

uint32_t Random::Next() {
    Pcg32& g = Gen();
    const uint64_t old = g.state;
    g.state = old * 6364136223846793005ULL + g.inc;
    const auto xorshifted = static_cast<uint32_t>(((old >> 18u) ^ old) >> 27u);
    const auto rot = static_cast<uint32_t>(old >> 59u);
    // The mask turns a left shift of 32, undefined when rot is 0, into 0.
    return (xorshifted >> rot) | (xorshifted << ((32u - rot) & 31u));
}

int Random::Range(int min, int max) {
    if (max <= min) return min;
    // Widened first, since max - min can overflow int.
    const uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(max) - min);
    // Lemire's multiply-shift with rejection: unbiased without a division per draw.
    uint64_t m = static_cast<uint64_t>(Next()) * span;
    auto low = static_cast<uint32_t>(m);
    if (low < span) {
        // This is 2^32 mod span: for Range(0, 6) it is 4, so low values 0 to 3 are redrawn.
        const auto threshold = static_cast<uint32_t>((0x100000000ULL - span) % span);
        while (low < threshold) {
            m = static_cast<uint64_t>(Next()) * span;
            low = static_cast<uint32_t>(m);
        }
    }
    return static_cast<int>(min + static_cast<int64_t>(m >> 32));
}

float Random::Range(float a, float b) {
    // 24 random bits over 2^24 - 1 steps reach both ends exactly.
    const float u = static_cast<float>(Next() >> 8) / 16777215.0f;
    return a + (b - a) * u;
}

}  // namespace engine
