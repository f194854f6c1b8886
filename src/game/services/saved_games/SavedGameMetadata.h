#pragma once
// What the service knows of one version of a saved game, besides its content.

#include <cstdint>
#include <string>

namespace rivulet::game {

struct SavedGameMetadata {
    std::string name;
    // Raised by one with every commit; 0 for a saved game that was never committed.
    int64_t version = 0;
    // When that commit was made, in milliseconds since 1970-01-01 UTC; 0 when never.
    int64_t modifiedUnixMs = 0;
    // The device that made it; empty when never committed.
    std::string deviceName;

    bool operator==(const SavedGameMetadata&) const = default;
};

} // namespace rivulet::game
