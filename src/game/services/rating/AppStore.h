#pragma once
// The stores a build of the game can be for. The numbers index the store links and are
// what a build names; Desktop is a build installed from the project's own page.

#include <cstdint>

namespace rivulet::game {

enum class AppStore : std::int32_t {
    GooglePlay = 0,
    iTunesAppStore = 1,
    Amazon = 2,
    MiMarket = 3,
    Desktop = 4,
};

} // namespace rivulet::game
