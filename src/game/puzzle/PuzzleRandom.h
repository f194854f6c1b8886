#pragma once
// The puzzle model's own random source. SplitMix64 is tiny, fast and fully specified, so a
// seed gives the same boards on every platform and library (the standard distributions do
// not promise that).

#include <array>
#include <cstdint>
#include <utility>

namespace rivulet::puzzle {

class PuzzleRandom {
public:
    explicit PuzzleRandom(std::uint64_t seed) : state_(seed) {}

    std::uint64_t Next() {
        std::uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }
    // Uniform in 0 .. bound - 1 (bound >= 1). The modulo bias is far below what a board shows.
    int Below(int bound) { return static_cast<int>(Next() % static_cast<std::uint64_t>(bound)); }
    // Uniform in 0 .. 1.
    double Unit() { return static_cast<double>(Next() >> 11) * 0x1.0p-53; }
    // True with probability `chance`.
    bool Chance(double chance) { return Unit() < chance; }

    template <class T, std::size_t N> void Shuffle(std::array<T, N>& items) {
        for (std::size_t i = N - 1; i > 0; --i)
            std::swap(items[i], items[static_cast<std::size_t>(Below(static_cast<int>(i) + 1))]);
    }

private:
    std::uint64_t state_;
};

// A seed of its own for the `index`th draw from `seed`, so draws can be repeated one by one.
inline std::uint64_t DrawSeed(std::uint64_t seed, std::uint64_t index) {
    return PuzzleRandom(seed ^ (index * 0xD1B54A32D192ED03ull)).Next();
}

} // namespace rivulet::puzzle
