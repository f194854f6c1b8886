/*
 * Draws numbers from a seeded 64-bit Mersenne Twister whose state moves on with each draw.
 */
#include "engine/core/Random.h"

namespace rivulet::engine {

Random::Random(uint64_t seed) : engine_(seed) {}

int Random::Range(int minInclusive, int maxExclusive) {
    if (maxExclusive <= minInclusive) return minInclusive;
    // The distribution includes both ends, hence the minus one: Range(0, 3) gives 0, 1 or 2.
    return std::uniform_int_distribution<int>(minInclusive, maxExclusive - 1)(engine_);
}

float Random::Range(float min, float max) {
    if (max <= min) return min;
    return min + (max - min) * Value();
}

float Random::Value() {
    return std::uniform_real_distribution<float>(0.0f, 1.0f)(engine_);
}

Random& Random::Shared() {
    static Random shared(std::random_device{}());
    return shared;
}

} // namespace rivulet::engine
