#pragma once
// What the rules and the session bring to a level scene: the rules of the level, the
// panel with the mode sign and the budget indicator, the end-of-level overlay and the
// undo control, linked to the scene's session controller.

namespace rivulet::game {

class GameManager;

// Call from the level scene's builder once the session controller exists. Rules already
// linked to `session` are kept; the others are made as roots of the scene being built.
void AddRulesToLevelScene(GameManager& session);

} // namespace rivulet::game
