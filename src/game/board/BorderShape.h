#pragma once
// A piece of a border cell: the source or an outlet. It never turns; its first two exits are
// its inner end (towards the board) and its outer end.

#include "game/board/AbstractShape.h"

namespace rivulet::game {

class BorderShape : public AbstractShape {};

} // namespace rivulet::game
