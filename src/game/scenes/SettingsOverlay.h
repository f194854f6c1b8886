#pragma once
// Builds the settings panel into the scene being built: a canvas over the menu, hidden until
// the settings button opens it, with a shade over the menu that keeps the pointer off it.

namespace rivulet::game {

class CloudSavesPanel;
class SettingsPanel;

namespace SettingsOverlay {

// With `cloudSaves`, the panel has a row that opens it.
SettingsPanel* Build(CloudSavesPanel* cloudSaves);

// Over the menu's own overlay and beside the cloud-saves panel (one of the two is open at a
// time), under the start-up scene's fader.
inline constexpr int kSortOrder = 31;

} // namespace SettingsOverlay
} // namespace rivulet::game
