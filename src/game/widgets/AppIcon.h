#pragma once
// The game's icon, drawn like its other pictures: a channel corner full of water on a
// grassy tile, with a star. Drawn at any size from one 256-unit design, so every size of
// the desktop's icon set is sharp rather than scaled down from one file.

#include "game/widgets/Picture.h"

#include <array>

namespace rivulet::game::AppIcon {

// The sizes of the desktop's icon theme folders the install fills (hicolor/NxN/apps).
inline constexpr std::array<int, 8> kSizes{16, 24, 32, 48, 64, 128, 256, 512};

Picture Draw(int size);

} // namespace rivulet::game::AppIcon
