#pragma once
// The camera's stock pose: the start-up scene places the one camera here, and every scene
// is framed from it (looking down at the board's centre near the origin). Whatever must
// face the player square, such as the mode panel, turns by the same pitch. The camera pans
// and zooms from here but never turns, which lets the levels' surroundings leave out the
// faces it can never see.

#include <glm/vec3.hpp>

namespace rivulet::game::StockView {

inline constexpr float kPitch = 55.0f; // degrees below the horizon
inline constexpr glm::vec3 kPosition{0.25f, 12.3f, -8.35f};

} // namespace rivulet::game::StockView
