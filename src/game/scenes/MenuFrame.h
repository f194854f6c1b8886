#pragma once
// The menu's camera frame: the level buttons of the chapter shown, where they come to rest
// in the middle of the view, with a margin on every side and clear of the controls pinned to
// the view's edges (heading, button row, arrows, indicator row). Fitted again whenever another
// chapter is chosen.

namespace rivulet::game {

class CameraFrame;

namespace ChapterMenu {
struct Parts;
}

namespace MenuFrame {

// Into the scene being built, after the menu's parts.
CameraFrame* Build(const ChapterMenu::Parts& menu);

} // namespace MenuFrame
} // namespace rivulet::game
