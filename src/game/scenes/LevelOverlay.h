#pragma once
// Builds the level scene's overlay into the scene being built: the back-to-menu button
// in the top left corner, the undo and hint buttons in the top right, the line naming the
// level along the bottom, the game-over dialog in the middle,
// and, on tall windows, the mode panel (the level's sign and budget indicator) pinned above the board, where
// a tall window still has room for it.
//
// Call it from the level scene's builder after the session controller and the rules
// exist (the back button listens to the session's win, loss and restart when it starts).

namespace rivulet::engine {
class Canvas;
class GameObject;
class UiButton;
} // namespace rivulet::engine

namespace rivulet::game {

class BackButton;
class GameManager;
class GameOverDialog;
class HintControl;
class ModePanel;
class UndoControl;

namespace LevelOverlay {

struct Parts {
    engine::Canvas* controls = nullptr; // back, undo and hint
    engine::Canvas* dialogCanvas = nullptr;
    BackButton* backButton = nullptr;
    engine::UiButton* undoButton = nullptr;
    UndoControl* undoControl = nullptr;
    engine::UiButton* hintButton = nullptr;
    HintControl* hintControl = nullptr;
    engine::GameObject* levelLine = nullptr; // names the level being played
    // Also the session controller's game-over dialog, unless it had one.
    GameOverDialog* dialog = nullptr;
};

// `session` becomes the dialog's session controller, and the dialog its game-over dialog
// when it has none yet. The mode panel is the scene's own when not given; without one
// there is nothing to pin.
Parts Build(GameManager* session, ModePanel* modePanel = nullptr);

// Canvas order: over the level, under the start-up scene's fader and notices.
inline constexpr int kControlsSortOrder = 20;
inline constexpr int kDialogSortOrder = 45;
// The dialog's backdrop veils the level but not the advertising banner (44) behind the dialog.
inline constexpr int kBackdropSortOrder = 43;

} // namespace LevelOverlay
} // namespace rivulet::game
