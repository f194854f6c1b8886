#pragma once
// Where a chapter's level buttons stand: a winding path of rows, bottom row first, each row
// running the other way, so that consecutive levels are always neighbours. Positions are
// on the view plane (x right, y up, centred on the chapter) in the units the menu is
// authored in; the menu's builder turns them into places on the ground.

#include <glm/glm.hpp>
#include <vector>

namespace rivulet::game::ChapterMenuPath {

struct Plan {
    std::vector<glm::vec2> levels; // one per level, in order
    glm::vec2 start{0.0f};         // where the path begins (the chapter's spring)
    float buttonScale = 1.0f;      // below 1 when many levels share the area
};

// Room on the view plane that a chapter's path may use, for wide and for tall windows.
inline constexpr glm::vec2 kArea{7.4f, 6.0f};
// Distance between neighbours at full size.
inline constexpr glm::vec2 kSpacing{2.2f, 2.0f};

// The path for `levels` levels (none for 0 or less); `seed` varies the small wobble that
// keeps rows from looking ruled.
Plan Layout(int levels, unsigned seed);

} // namespace rivulet::game::ChapterMenuPath
