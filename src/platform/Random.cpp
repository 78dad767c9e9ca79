/*
 * Every number is drawn from one shared four-word state: Seed fills it, NextBits advances it, and
 * Value and both Range functions shape its output, so the order of draws matters as much as the
 * seed.
 */
#include "platform/Random.h"

#include <algorithm>

namespace cl {

// xoshiro256** with a splitmix64 seeding: fixed algorithm, so the same seed
// gives the same numbers with every compiler and standard library.
uint64_t Random::seed = 0;
uint64_t Random::state[4] = {0x9E3779B97F4A7C15ull, 0xBF58476D1CE4E5B9ull, 0x94D049BB133111EBull, 1};

static uint64_t SplitMix(uint64_t& x) {
    uint64_t z = (x += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

static uint64_t Rotl(uint64_t x, int k) { return (x << k) | (x >> (64 - k)); }

void Random::Seed(uint64_t s) {
    seed = s;
    uint64_t x = s;
    // SplitMix advances x by reference, so the four words differ; an all-zero state would yield
    // zeros forever.
    for (auto& v : state) v = SplitMix(x);
}

uint64_t Random::NextBits() {
    const uint64_t result = Rotl(state[1] * 5, 7) * 9;
    const uint64_t t = state[1] << 17;
    state[2] ^= state[0];
    state[3] ^= state[1];
    state[1] ^= state[2];
    state[0] ^= state[3];
    state[2] ^= t;
    state[3] = Rotl(state[3], 45);
    return result;
}

// The top 24 bits fit a float exactly, so the largest result stays below 1.
float Random::Value() { return static_cast<float>(NextBits() >> 40) / static_cast<float>(1ull << 24); }

int Random::Range(int a, int b) {
    if (a > b) std::swap(a, b);
    // Widened first, since b - a can overflow int; Range(1, 6) gives a span of 6.
    const uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(b) - a) + 1;
    // Rejection keeps the distribution even.
    const uint64_t limit = UINT64_MAX - UINT64_MAX % span;
    uint64_t r;
    do { r = NextBits(); } while (r >= limit);
    return static_cast<int>(a + static_cast<int64_t>(r % span));
}

float Random::Range(float a, float b) { return a + (b - a) * Value(); }

}  // namespace cl
