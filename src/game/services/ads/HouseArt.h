#pragma once
// The pictures of the house cards and the banner, in the menu's palette: the card's
// illustrations, its close button, and the banner's drop.

#include "game/widgets/Picture.h"

namespace rivulet::game::HouseArt {

enum class Illustration { TeePiece, Undo, Budget, Island, DesignRoom };

// A square picture of `size` pixels.
Picture Draw(Illustration illustration, int size);
// A round cream button with a cross.
Picture CloseButton(int size);
// A water drop on a soft disc, for the banner.
Picture BannerDrop(int size);

} // namespace rivulet::game::HouseArt
