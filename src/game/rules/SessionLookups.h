#pragma once
// What the mode indicators and signs ask of the session: the rules of the level being
// played, and the record itself when the level runs inside the design room.

#include "game/core/LevelAsset.h"

namespace rivulet::game {

class GameModeManager;

// The session controller's rules; null without a session controller or rules.
GameModeManager* CurrentRules();
// The board's record while the level is played in the design room; null otherwise.
const LevelAsset* DesignRoomLevel();

} // namespace rivulet::game
