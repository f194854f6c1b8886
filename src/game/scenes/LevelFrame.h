#pragma once
// The level scene's camera frame: the board with its ring and, on a wide window, the mode
// panel beside it, with a margin on every side and clear of the overlay's buttons and level
// line, and on a tall window of the mode panel pinned above the board. Fitted again when a
// board is built.

namespace rivulet::game {

class BoardManager;
class CameraFrame;
class ModePanel;

namespace LevelOverlay {
struct Parts;
}

namespace LevelFrame {

// Into the scene being built, after its overlay; `panel` may be null (nothing beside the
// board then).
CameraFrame* Build(BoardManager& board, const LevelOverlay::Parts& overlay, ModePanel* panel);

} // namespace LevelFrame
} // namespace rivulet::game
