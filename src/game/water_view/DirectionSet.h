#pragma once
// The set of exit directions (0..3 for R0..R270) that water enters a piece through, by which
// the branching surfaces choose their band table.

#include "game/core/Enums.h"

#include <cstdint>
#include <initializer_list>
#include <vector>

namespace rivulet::game {

class DirectionSet {
public:
    constexpr DirectionSet() = default;
    constexpr DirectionSet(std::initializer_list<int> directions) {
        for (int direction : directions)
            bits_ |= static_cast<std::uint8_t>(1u << (direction & 3));
    }

    static DirectionSet Of(const std::vector<ModuleConnectorType>& types) {
        DirectionSet set;
        for (ModuleConnectorType type : types)
            set.bits_ |= static_cast<std::uint8_t>(1u << (ToInt(type) & 3));
        return set;
    }

    constexpr int Count() const {
        return (bits_ & 1) + ((bits_ >> 1) & 1) + ((bits_ >> 2) & 1) + ((bits_ >> 3) & 1);
    }
    constexpr bool operator==(const DirectionSet&) const = default;

private:
    std::uint8_t bits_ = 0;
};

} // namespace rivulet::game
