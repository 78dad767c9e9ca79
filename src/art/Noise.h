// Deterministic noise for generated art and sound. Fixed seeds only: the
// pictures and clips must come out the same on every run and every machine,
// and must not disturb the game's own random sequence.
#pragma once

#include <cmath>
#include <cstdint>

namespace cl::art {

inline uint32_t Hash32(uint32_t x) {
    x ^= x >> 16;
    x *= 0x7feb352dU;
    x ^= x >> 15;
    x *= 0x846ca68bU;
    x ^= x >> 16;
    return x;
}

// 0..1 from an integer and a seed.
inline float Hash01(uint32_t x, uint32_t seed) {
    return static_cast<float>(Hash32(x ^ Hash32(seed + 0x9e3779b9U)) >> 8) * (1.0f / 16777216.0f);
}

inline float Hash2(int x, int y, uint32_t seed) {
    return Hash01(static_cast<uint32_t>(x) * 73856093U ^ static_cast<uint32_t>(y) * 19349663U, seed);
}

// Smooth value noise in 0..1.
inline float ValueNoise2(float x, float y, uint32_t seed) {
    float fx = std::floor(x), fy = std::floor(y);
    int ix = static_cast<int>(fx), iy = static_cast<int>(fy);
    float tx = x - fx, ty = y - fy;
    tx = tx * tx * (3 - 2 * tx);
    ty = ty * ty * (3 - 2 * ty);
    float a = Hash2(ix, iy, seed), b = Hash2(ix + 1, iy, seed);
    float c = Hash2(ix, iy + 1, seed), d = Hash2(ix + 1, iy + 1, seed);
    return (a + (b - a) * tx) + ((c + (d - c) * tx) - (a + (b - a) * tx)) * ty;
}

// A few octaves of value noise, 0..1.
inline float Fbm2(float x, float y, uint32_t seed, int octaves = 4) {
    float sum = 0, amp = 0.5f, norm = 0;
    for (int i = 0; i < octaves; ++i) {
        sum += amp * ValueNoise2(x, y, seed + i * 131);
        norm += amp;
        x *= 2.03f;
        y *= 2.03f;
        amp *= 0.5f;
    }
    return sum / norm;
}

// Small fast generator (xorshift32) for sample-by-sample noise.
class Rng {
public:
    explicit Rng(uint32_t seed) : state(Hash32(seed) | 1u) {}
    uint32_t Next() {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        return state;
    }
    float Uniform() { return (Next() >> 8) * (1.0f / 16777216.0f); }  // 0..1
    float Signed() { return Uniform() * 2.0f - 1.0f; }                 // -1..1

private:
    uint32_t state;
};

}  // namespace cl::art
