#pragma once
// Builds the cloud-saves panel into the scene being built: a canvas over the menu, hidden
// until the cloud button opens it, with a shade over the menu that keeps the pointer off it.

namespace rivulet::game {

class CloudSavesPanel;

namespace CloudSavesOverlay {

CloudSavesPanel* Build();

// Over the menu's own overlay, under the start-up scene's fader.
inline constexpr int kSortOrder = 30;

} // namespace CloudSavesOverlay
} // namespace rivulet::game
