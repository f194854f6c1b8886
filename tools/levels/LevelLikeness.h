#pragma once
// When two levels are the same puzzle: the same pieces in the same places, up to turning the
// board or mirroring it. Orientations of pieces the player turns do not count (a scramble is
// not a new level); fixed pieces, the source and the outlets count with theirs.

#include "game/puzzle/Board.h"

#include <string>

namespace rivulet::tools {

// Equal for two boards exactly when one is the other turned by quarter turns or mirrored.
std::string LikenessKey(const puzzle::Board& board);

} // namespace rivulet::tools
