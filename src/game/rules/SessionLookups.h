#pragma once
// What the session's parts look up about the level being played: its rules, the record
// itself inside the design room, and the clouds layer whose clearing opens play.

#include "game/core/LevelAsset.h"

namespace rivulet::game {

class CloudsParticles;
class GameModeManager;

// The session controller's rules; null without a session controller or rules.
GameModeManager* CurrentRules();
// The board's record while the level is played in the design room; null otherwise.
const LevelAsset* DesignRoomLevel();
// The clouds layer of the start-up scene; null when the level scene runs on its own (tests,
// a level opened directly), where no sky will clear to open play.
CloudsParticles* LevelSky();

} // namespace rivulet::game
