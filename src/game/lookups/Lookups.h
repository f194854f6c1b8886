#pragma once
// The level's single instances as the other subsystems ask for them. One subsystem reaches
// another through these few questions rather than through each other's headers, so the
// folders that answer them need not be included by the folders that ask.
//
// Every answer may be absent: outside a level scene there is no session, no rules and no
// network, and a level scene opened on its own (tests, a level named on the command line)
// has no start-up scene and so no sky.

#include "game/core/LevelAsset.h"

namespace rivulet::game {

class CloudsParticles;
class ConnectionManager;
class GameManager;
class GameModeManager;

// The level's session controller; null outside a level scene.
GameManager* Session();
// The level's water network; null outside a level scene.
ConnectionManager* Network();
// The session controller's rules; null without a session controller or rules.
GameModeManager* CurrentRules();

// True while the level is played inside the design room: the session controller is marked
// so, or the active scene is the design room's.
bool InDesignRoom();
// The board's record while the level is played in the design room; null otherwise.
const LevelAsset* DesignRoomLevel();

// The clouds layer of the start-up scene, whose clearing opens play; null without one.
CloudsParticles* LevelSky();

} // namespace rivulet::game
