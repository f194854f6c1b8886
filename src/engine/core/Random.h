#pragma once
// Seedable random numbers. The game draws from the shared generator; tests seed it.

#include <cstdint>
#include <random>

namespace rivulet::engine {

class Random {
public:
    explicit Random(uint64_t seed = 0x5eed);

    void Seed(uint64_t seed) { engine_.seed(seed); }
    // Whole number in [minInclusive, maxExclusive); minInclusive when the range is empty.
    int Range(int minInclusive, int maxExclusive);
    // Real number in [min, max].
    float Range(float min, float max);
    // Real number in [0, 1].
    float Value();

    // The game's shared generator.
    static Random& Shared();

private:
    std::mt19937_64 engine_;
};

} // namespace rivulet::engine
