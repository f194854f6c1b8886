#pragma once
// What the rules bring to a level scene: the rules of the level, linked to the scene's
// session controller, and the panel with the mode sign and the budget indicator beside the
// board. The level's overlay (the end-of-level dialog, undo and back) is built with it.

namespace rivulet::game {

class GameManager;

// Call from the level scene's builder once the session controller exists. Rules already
// linked to `session` are kept; the rest is made as roots of the scene being built.
void AddRulesToLevelScene(GameManager& session);

} // namespace rivulet::game
