#pragma once
// The root object of the save file.

#include "game/progress/LevelsData.h"

#include <optional>

namespace rivulet::game {

struct Saves {
    // Absent when the file records no progress (a null or empty list).
    std::optional<ChaptersList> ChaptersData;

    bool operator==(const Saves&) const = default;
};

} // namespace rivulet::game
