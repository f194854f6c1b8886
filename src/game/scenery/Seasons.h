#pragma once
// The looks the calendar gives the scenery. The date rules choose Normal, Christmas or
// Halloween; Winter and Easter are looks that effects honour when set, which no date chooses.

#include <cstdint>
#include <string_view>

namespace rivulet::game {

enum class Seasons : std::int32_t {
    None = -1,
    Normal = 0,
    Winter = 1,
    Christmas = 2,
    Easter = 3,
    Halloween = 4
};

// The snowy looks: snow falls, the dust after a turn is white.
constexpr bool IsWinterSeason(Seasons season) {
    return season == Seasons::Winter || season == Seasons::Christmas;
}

std::string_view SeasonName(Seasons season);

} // namespace rivulet::game
