// The one random source of a run. Seeded once; every draw in the game comes
// from here so that a seed replays a run exactly.
#pragma once

#include <cstdint>

namespace cl {

class Random {
public:
    static void Seed(uint64_t seed);
    static uint64_t CurrentSeed() { return seed; }
    // Whole number from a to b, both ends included (order of a and b does not matter).
    static int Range(int a, int b);
    // Real number between a and b.
    static float Range(float a, float b);
    // Real number in [0, 1).
    static float Value();
    static uint64_t NextBits();
    static void Reset() { Seed(0); }

private:
    static uint64_t seed;
    static uint64_t state[4];
};

}  // namespace cl
