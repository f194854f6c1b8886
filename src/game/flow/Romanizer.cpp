/*
 * Builds the numeral greedily from a table sorted from the largest value down, in which pairs such
 * as CM and IV are entries of their own.
 */
#include "game/flow/Romanizer.h"

#include <array>
#include <utility>

namespace rivulet::game {

std::string Romanizer(int num) {
    static constexpr std::array<std::pair<int, const char*>, 13> kNumerals{{
        {1000, "M"},
        {900, "CM"},
        {500, "D"},
        {400, "CD"},
        {100, "C"},
        {90, "XC"},
        {50, "L"},
        {40, "XL"},
        {10, "X"},
        {9, "IX"},
        {5, "V"},
        {4, "IV"},
        {1, "I"},
    }};
    // In 64 bits, so that the largest int still has a successor.
    long long n = static_cast<long long>(num) + 1;
    std::string numeral;
    for (const auto& [value, letters] : kNumerals) {
        // For `num` 13, n is 14: X leaves 4, IX and V are too large, IV leaves 0.
        while (n >= value) {
            numeral += letters;
            n -= value;
        }
    }
    return numeral;
}

} // namespace rivulet::game
